#include "script/player.h"

#include "shell/shell.h"
#include "view/random.h"
#include "winapi/host.h"

ScriptPlayer script_player(ScriptStage stage) {
    ScriptPlayer player;
    player.stage = stage;
    player.pending_timer_messages = 0;
    return player;
}

int play_script_command(ScriptPlayer *player, const ScriptCommand &command, std::string *what) {
    HWND window = main_window();
    const long long *numbers = command.numbers;
    switch (command.verb) {
    case ScriptVerb::timer:
        player->pending_timer_messages = numbers[0];
        return 0;
    case ScriptVerb::key:
        post_message(window, WM_KEYDOWN, static_cast<WPARAM>(numbers[0]), 0);
        return 1;
    case ScriptVerb::syskey:
        // The lParam is not kept: neither the program nor the layer reads it.
        post_message(window, WM_SYSKEYDOWN, static_cast<WPARAM>(numbers[0]), 0);
        return 1;
    case ScriptVerb::time:
        fix_calendar_time(static_cast<uint32_t>(numbers[0]));
        return 0;
    case ScriptVerb::lclick:
    case ScriptVerb::rclick:
        post_message(window, command.verb == ScriptVerb::lclick ? WM_LBUTTONDOWN : WM_RBUTTONDOWN,
                     0, MAKELPARAM(numbers[0], numbers[1]));
        return 1;
    case ScriptVerb::size:
        player->stage.set_window_size(static_cast<int>(numbers[0]), static_cast<int>(numbers[1]));
        // Sent at once, from inside the wait for messages, as on Windows.
        send_size_message();
        return 1;
    case ScriptVerb::close:
        post_message(window, WM_CLOSE, 0, 0);
        return 1;
    default:
        *what = player->stage.run_output(command);
        return what->empty() ? 0 : -1;
    }
}

int post_pending_timer(ScriptPlayer *player) {
    if (player->pending_timer_messages > 0 && !timer_is_armed(tick_timer_id)) {
        player->pending_timer_messages = 0;
    }
    if (player->pending_timer_messages > 0) {
        --player->pending_timer_messages;
        post_message(main_window(), WM_TIMER, tick_timer_id, 0);
        return 1;
    }
    return 0;
}
