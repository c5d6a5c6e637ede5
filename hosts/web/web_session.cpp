// The session for "Share": kept as it goes in the recording format of the
// desktop's --record (every message the window procedure receives through
// the layer as its script line, each calendar time a view initialisation
// read as a `time` line before the message whose handling read it, the
// start-up's first), with runs of ticks folded into `timer N`, which replays
// the same. And the replay of a shared session: its commands played one at
// a time while the page's clock stands still, then the page goes live.
#include "hosts/web/web_host.h"

#include "script/command.h"
#include "script/message_command.h"
#include "script/player.h"
#include "shell/shell.h"
#include "view/random.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <string>
#include <vector>

static std::string session;
static long long ticks_to_write = 0;
static int size_messages_seen = 0;
static CalendarTimes calendar_times = {0, 0, 0};
static int session_ended = 0;

static void write_ticks() {
    if (ticks_to_write > 0) {
        session += format_script_command(ScriptCommand{ScriptVerb::timer, {ticks_to_write, 0}, ""});
        session += '\n';
        ticks_to_write = 0;
    }
}

static void write_command(const ScriptCommand &command) {
    write_ticks();
    session += format_script_command(command);
    session += '\n';
}

static void write_time_read() {
    ScriptCommand command;
    if (calendar_time_command(&calendar_times, &command)) {
        write_command(command);
    }
}

static void watch(const MSG *msg, int handled) {
    write_time_read();
    // The first size message is the window's first show, which a replay's
    // start-up gives itself.
    if (!handled || session_ended || (msg->message == WM_SIZE && size_messages_seen++ == 0)) {
        return;
    }
    ScriptCommand command;
    if (!message_command(msg, &command)) {
        return;
    }
    // The message that ended the session stays out: a replay carries on.
    if (!window_exists() || quit_is_posted()) {
        session_ended = 1;
        return;
    }
    if (command.verb == ScriptVerb::timer) {
        ++ticks_to_write;
    } else {
        write_command(command);
    }
}

void start_session_recording() {
    calendar_times.reads_seen = calendar_time_reads();
    watch_messages(watch);
}

// The session so far, one command a line.
extern "C" EMSCRIPTEN_KEEPALIVE const char *zq_web_session() {
    static std::string text;
    text = session;
    if (ticks_to_write > 0) {
        text += format_script_command(ScriptCommand{ScriptVerb::timer, {ticks_to_write, 0}, ""});
        text += '\n';
    }
    return text.c_str();
}

// The replay.
int web_replaying = 0;
static std::vector<ScriptCommand> replay_commands;
static size_t replay_next = 0;
static std::string replay_problem;

static void set_window_size(int width, int height) {
    remember_client_size(width, height);
}

static std::string run_output(const ScriptCommand &) {
    // A shared session shows its pictures on the page, not in files.
    return std::string();
}

static ScriptPlayer replay_player = script_player(ScriptStage{set_window_size, run_output});

// The most messages a shared session may play on the page (each tick, key,
// click and size one): about three minutes of replay at the page's pace of
// about 110 messages a second, forty minutes of a session at 120 ms a tick.
constexpr long long shared_session_message_limit = 20000;

static long long messages_played(const std::vector<ScriptCommand> &commands) {
    long long count = 0;
    for (const ScriptCommand &command : commands) {
        count += command.verb == ScriptVerb::timer ? command.numbers[0]
                                                   : script_command_sends_message(command);
    }
    return count;
}

// Parses a session for the replay (any bytes: a NUL is refused as the
// headless program refuses it) and checks that the page can play it.
static int replayable(const std::string &text, std::vector<ScriptCommand> *commands,
                      long long *messages, std::string *problem) {
    ScriptError error;
    if (!parse_script_text(text, commands, &error)) {
        *problem = "line " + std::to_string(error.line) + ": " + error.what;
        return 0;
    }
    if (commands->empty() || commands->front().verb != ScriptVerb::time) {
        *problem = "it has no start time (a time line first)";
        return 0;
    }
    *messages = messages_played(*commands);
    if (*messages > shared_session_message_limit) {
        *problem = "it plays " + std::to_string(*messages) +
                   " messages (ticks, keys, clicks, sizes); the page replays at most " +
                   std::to_string(shared_session_message_limit);
        return 0;
    }
    return 1;
}

static long long replay_messages = 0;
static long long replay_posted = 0;

int load_shared_session(std::string *problem) {
    int length = 0;
    char *bytes = zq_web_shared_session(&length);
    const std::string text = bytes != NULL ? std::string(bytes, static_cast<size_t>(length)) : "";
    free(bytes);
    replay_commands.clear();
    replay_next = 0;
    replay_posted = 0;
    if (!replayable(text, &replay_commands, &replay_messages, problem)) {
        replay_commands.clear();
        return 0;
    }
    // The start-up sees the session's first calendar time.
    fix_calendar_time(static_cast<uint32_t>(replay_commands.front().numbers[0]));
    // A session that ended with the close button replays to the state it
    // ended in, as zephyrquill-headless --replay does.
    if (replay_commands.back().verb == ScriptVerb::close) {
        replay_commands.pop_back();
    }
    web_replaying = 1;
    return 1;
}

// Whether the page could replay the session (for "Share": one it cannot is
// offered as a file).
extern "C" EMSCRIPTEN_KEEPALIVE int zq_web_replayable(const char *bytes, int length) {
    std::vector<ScriptCommand> commands;
    long long messages = 0;
    std::string problem;
    return replayable(std::string(bytes, static_cast<size_t>(length)), &commands, &messages,
                      &problem);
}

// The messages the replay plays, for its progress.
extern "C" EMSCRIPTEN_KEEPALIVE double zq_web_replay_messages() {
    return static_cast<double>(replay_messages);
}

extern "C" EMSCRIPTEN_KEEPALIVE const char *zq_web_replay_problem() {
    return replay_problem.c_str();
}

static int replay_message_posted() {
    zq_web_wake();
    const long long left = replay_messages - replay_posted++;
    return static_cast<int>(left > 1 ? left : 1);
}

// Posts the replay's next message. Returns how many messages are left,
// counting it (at least 1 while there was one to post), 0 at the end, -1 when
// the program has ended or a command could not run.
extern "C" EMSCRIPTEN_KEEPALIVE int zq_web_replay_step() {
    if (!window_exists()) {
        return -1;
    }
    for (;;) {
        if (post_pending_timer(&replay_player)) {
            return replay_message_posted();
        }
        if (replay_next >= replay_commands.size()) {
            return 0;
        }
        std::string what;
        const int posted =
            play_script_command(&replay_player, replay_commands[replay_next++], &what);
        if (posted < 0) {
            replay_problem = what;
            return -1;
        }
        if (posted > 0) {
            return replay_message_posted();
        }
    }
}

// The replay is over: the clock runs again (unless the page is paused),
// and the calendar is the real one again unless the page fixed it.
extern "C" EMSCRIPTEN_KEEPALIVE void zq_web_replay_finish(int keep_calendar_time) {
    web_paused = web_paused_by_page;
    web_replaying = 0;
    if (!keep_calendar_time) {
        unfix_calendar_time();
    }
    replay_commands.clear();
    zq_web_wake();
}
