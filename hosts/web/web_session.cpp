// The session for "Share": kept as it goes by the rules of a recording
// (script/recording.h), as the desktop's --record writes it but without its
// first comment line, and with runs of ticks folded into `timer N`, which
// replays the same. And the replay of a shared session: its commands played
// one at a time while the page's clock stands still, then the page goes live.
#include "hosts/web/web_host.h"

#include "script/command.h"
#include "script/picture_verbs.h"
#include "script/player.h"
#include "script/recording.h"
#include "script/session_verbs.h"
#include "render/large_picture.h"
#include "shell/shell.h"
#include "view/random.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <string>
#include <vector>

static std::string session;
static long long ticks_to_write = 0;
static Recording recording;

// The ticks not yet kept, as their line.
static std::string ticks_line() {
    if (ticks_to_write == 0) {
        return std::string();
    }
    return format_script_command(session_command(timer_verb, ticks_to_write)) + "\n";
}

// Runs of ticks are folded into `timer N`, which replays the same in a
// shorter link.
static int keep_line(void *, const std::string &line) {
    static const std::string tick = format_script_command(session_command(timer_verb, 1));
    if (line == tick) {
        ++ticks_to_write;
        return 1;
    }
    session += ticks_line() + line + "\n";
    ticks_to_write = 0;
    return 1;
}

static void session_stopped(void *) {}

void start_session_recording() {
    start_recording_into(&recording, RecordingSink{keep_line, session_stopped, NULL});
}

// The session so far, one command a line.
extern "C" EMSCRIPTEN_KEEPALIVE const char *zq_web_session() {
    static std::string text;
    text = session + ticks_line();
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

// A shared session shows its pictures on the page, not in files.
static int show_on_the_page(ScriptPlayer *, const ScriptCommand &, std::string *) {
    return 0;
}

// The verbs a shared session may hold: those the headless program reads.
static const ScriptTable &replay_verbs() {
    static const PictureVerbs pictures =
        picture_verbs(PictureHandlers{show_on_the_page, show_on_the_page, show_on_the_page,
                                      show_on_the_page, show_on_the_page},
                      large_picture_side_limit);
    static const ScriptTable table = session_and_picture_verbs(pictures);
    return table;
}

static ScriptPlayer replay_player =
    script_player(ScriptStage{main_window, tick_timer_id, set_window_size});

// The most messages a shared session may play on the page (each tick, key,
// click and size one): about three minutes of replay at the page's pace of
// about 110 messages a second, forty minutes of a session at 120 ms a tick.
constexpr long long shared_session_message_limit = 20000;

// The messages a session plays: a timer line its ticks, a time line none,
// every other line one.
static long long messages_played(const std::vector<ScriptCommand> &commands) {
    long long count = 0;
    for (const ScriptCommand &command : commands) {
        count += command.verb == &timer_verb  ? command.arguments[0].number
                 : command.verb == &time_verb ? 0
                                              : 1;
    }
    return count;
}

// Parses a session for the replay (any bytes: a NUL is refused as the
// headless program refuses it) and checks that the page can play it.
static int replayable(const std::string &text, std::vector<ScriptCommand> *commands,
                      long long *messages, std::string *problem) {
    ScriptError error;
    if (!parse_script_text(replay_verbs(), text, commands, &error)) {
        *problem = "line " + std::to_string(error.line) + ": " + error.what;
        return 0;
    }
    if (commands->empty() || commands->front().verb != &time_verb) {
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
    fix_calendar_time(static_cast<uint32_t>(replay_commands.front().arguments[0].number));
    // A session that ended with the close button replays to the state it
    // ended in, as zephyrquill-headless --replay does.
    if (replay_commands.back().verb == &close_verb) {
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

static int next_replay_command(void *, ScriptCommand *command) {
    if (replay_next >= replay_commands.size()) {
        return 0;
    }
    *command = replay_commands[replay_next++];
    return 1;
}

// Posts the replay's next message. Returns how many messages are left,
// counting it (at least 1 while there was one to post), 0 at the end, -1 when
// the program has ended or a command could not run.
extern "C" EMSCRIPTEN_KEEPALIVE int zq_web_replay_step() {
    if (!window_exists()) {
        return -1;
    }
    std::string what;
    const int posted = play_until_message(&replay_player, next_replay_command, NULL, &what);
    if (posted < 0) {
        replay_problem = what;
        return -1;
    }
    if (posted == 0) {
        return 0;
    }
    zq_web_wake();
    const long long left = replay_messages - replay_posted++;
    return static_cast<int>(left > 1 ? left : 1);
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
