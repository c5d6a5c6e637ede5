#include "script/session_verbs.h"

#include "script/player.h"

#include "view/random.h"
#include "winapi/host.h"

static long long number(const ScriptCommand &command, int i) {
    return command.arguments[i].number;
}

static int post(ScriptPlayer *player, UINT message, WPARAM wparam, LPARAM lparam) {
    post_message(player->stage.window(), message, wparam, lparam);
    return 1;
}

static int play_timer(ScriptPlayer *player, const ScriptCommand &command, std::string *) {
    player->pending_timer_messages = number(command, 0);
    return 0;
}

static int play_key(ScriptPlayer *player, const ScriptCommand &command, std::string *) {
    return post(player, WM_KEYDOWN, static_cast<WPARAM>(number(command, 0)), 0);
}

// The lParam is not kept: neither the program nor the layer reads it.
static int play_syskey(ScriptPlayer *player, const ScriptCommand &command, std::string *) {
    return post(player, WM_SYSKEYDOWN, static_cast<WPARAM>(number(command, 0)), 0);
}

static int play_lclick(ScriptPlayer *player, const ScriptCommand &command, std::string *) {
    return post(player, WM_LBUTTONDOWN, 0, MAKELPARAM(number(command, 0), number(command, 1)));
}

static int play_rclick(ScriptPlayer *player, const ScriptCommand &command, std::string *) {
    return post(player, WM_RBUTTONDOWN, 0, MAKELPARAM(number(command, 0), number(command, 1)));
}

static int play_size(ScriptPlayer *player, const ScriptCommand &command, std::string *) {
    player->stage.set_window_size(static_cast<int>(number(command, 0)),
                                  static_cast<int>(number(command, 1)));
    // Sent at once, from inside the wait for messages, as on Windows.
    send_size_message();
    return 1;
}

static int play_close(ScriptPlayer *player, const ScriptCommand &, std::string *) {
    return post(player, WM_CLOSE, 0, 0);
}

static int play_time(ScriptPlayer *, const ScriptCommand &command, std::string *) {
    fix_calendar_time(static_cast<uint32_t>(number(command, 0)));
    return 0;
}

using Kind = ScriptArgumentKind;

static constexpr ScriptParameter key_code = {"K", Kind::key, 0, 255, 0, 0};
static constexpr ScriptParameter click_x = {"X", Kind::number, 0, 65535, 0, 0};
static constexpr ScriptParameter click_y = {"Y", Kind::number, 0, 65535, 0, 0};

const ScriptVerb timer_verb = {
    "timer", NULL, 1, {{"N", Kind::number, 0, 1000000000, 1, 1}}, play_timer};
const ScriptVerb key_verb = {"key", NULL, 1, {key_code}, play_key};
const ScriptVerb syskey_verb = {"syskey", "key", 1, {key_code}, play_syskey};
const ScriptVerb lclick_verb = {"lclick", "click", 2, {click_x, click_y}, play_lclick};
const ScriptVerb rclick_verb = {"rclick", "click", 2, {click_x, click_y}, play_rclick};
const ScriptVerb size_verb = {
    "size",
    NULL,
    2,
    {{"W", Kind::number, 1, 65535, 0, 0}, {"H", Kind::number, 1, 65535, 0, 0}},
    play_size};
const ScriptVerb close_verb = {"close", NULL, 0, {}, play_close};
const ScriptVerb time_verb = {
    "time", NULL, 1, {{"N", Kind::number, 0, 4294967295LL, 0, 0}}, play_time};

void add_session_verbs(ScriptTable *table) {
    for (const ScriptVerb *verb : {&timer_verb, &key_verb, &lclick_verb, &rclick_verb, &size_verb,
                                   &close_verb, &syskey_verb, &time_verb}) {
        table->push_back(verb);
    }
}

ScriptCommand session_command(const ScriptVerb &verb, long long first, long long second) {
    ScriptCommand command = {};
    command.verb = &verb;
    command.arguments[0].number = first;
    command.arguments[1].number = second;
    return command;
}
