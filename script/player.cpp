#include "script/player.h"

#include "winapi/host.h"

ScriptPlayer script_player(ScriptStage stage) {
    ScriptPlayer player;
    player.stage = stage;
    player.pending_timer_messages = 0;
    return player;
}

int play_script_command(ScriptPlayer *player, const ScriptCommand &command, std::string *what) {
    return command.verb->play(player, command, what);
}

int post_pending_timer(ScriptPlayer *player) {
    const UINT_PTR timer = player->stage.timer_id;
    if (player->pending_timer_messages > 0 && !timer_is_armed(timer)) {
        player->pending_timer_messages = 0;
    }
    if (player->pending_timer_messages > 0) {
        --player->pending_timer_messages;
        post_message(player->stage.window(), WM_TIMER, timer, 0);
        return 1;
    }
    return 0;
}

int play_until_message(ScriptPlayer *player, ScriptCommandSource source, void *context,
                       std::string *what) {
    if (post_pending_timer(player)) {
        return 1;
    }
    ScriptCommand command;
    while (source(context, &command)) {
        const int played = play_script_command(player, command, what);
        if (played < 0) {
            return -1;
        }
        if (played > 0 || post_pending_timer(player)) {
            return 1;
        }
    }
    return 0;
}
