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
#include "script/picture_verbs.h"
#include "script/player.h"
#include "script/session_verbs.h"
#include "render/large_picture.h"
#include "shell/shell.h"
#include "view/random.h"

#include <emscripten/emscripten.h>

#include <string>
#include <vector>

static std::string session;
static long long ticks_to_write = 0;
static int size_messages_seen = 0;
static CalendarTimes calendar_times = {0, 0, 0};
static int session_ended = 0;

static void write_ticks() {
    if (ticks_to_write > 0) {
        session += format_script_command(session_command(timer_verb, ticks_to_write));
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

static void watch(const MSG *msg, int handled, void *) {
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
    if (command.verb == &timer_verb) {
        ++ticks_to_write;
    } else {
        write_command(command);
    }
}

void start_session_recording() {
    calendar_times.reads_seen = calendar_time_reads();
    watch_messages(watch, NULL);
}

// The session so far, one command a line.
extern "C" EMSCRIPTEN_KEEPALIVE const char *zq_web_session() {
    static std::string text;
    text = session;
    if (ticks_to_write > 0) {
        text += format_script_command(session_command(timer_verb, ticks_to_write));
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

// Takes the session to replay. Returns the number of its commands, or -1
// when it does not parse (zq_web_replay_problem says why).
extern "C" EMSCRIPTEN_KEEPALIVE int zq_web_replay_load(const char *text) {
    ScriptError error;
    replay_commands.clear();
    replay_next = 0;
    if (!parse_script_text(replay_verbs(), text, &replay_commands, &error)) {
        replay_problem = "line " + std::to_string(error.line) + ": " + error.what;
        replay_commands.clear();
        return -1;
    }
    // A session that ended with the close button replays to the state it
    // ended in, as zephyrquill-headless --replay does.
    if (!replay_commands.empty() && replay_commands.back().verb == &close_verb) {
        replay_commands.pop_back();
    }
    web_replaying = 1;
    return static_cast<int>(replay_commands.size());
}

extern "C" EMSCRIPTEN_KEEPALIVE const char *zq_web_replay_problem() {
    return replay_problem.c_str();
}

// Posts the replay's next message. Returns how many commands are left after
// it (at least 1 while there was one to post), 0 at the end, -1 when the
// program has ended or a command could not run.
static int next_replay_command(void *, ScriptCommand *command) {
    if (replay_next >= replay_commands.size()) {
        return 0;
    }
    *command = replay_commands[replay_next++];
    return 1;
}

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
    return static_cast<int>(replay_commands.size() - replay_next) + 1;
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
