// The headless run of a script read from standard input: each line is
// checked whole before any of it runs, and a malformed line, or a picture
// that cannot be written, ends the program with status 2.
#include "hosts/headless/headless.h"

#include "hosts/screenless/screenless.h"
#include "render/large_picture.h"
#include "script/picture_verbs.h"
#include "script/player.h"
#include "script/reader.h"
#include "script/session_verbs.h"

#include "shell/shell.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

static void set_window_size(int width, int height) {
    screenless_width = width;
    screenless_height = height;
}

// A picture that could not be written ends the run with what went wrong.
static int wrote(const ScriptCommand &command, const std::string &file, int error,
                 std::string *what) {
    if (error != 0) {
        *what = std::string(command.verb->name) + ": cannot write " + quote_script_word(file) +
                ": " + std::strerror(error);
        return -1;
    }
    return 0;
}

static int play_state(ScriptPlayer *, const ScriptCommand &, std::string *) {
    print_state();
    return 0;
}

static int play_surface(ScriptPlayer *, const ScriptCommand &command, std::string *what) {
    const std::string &file = command.arguments[0].text;
    return wrote(command, file, write_picture_file(file.c_str(), NULL), what);
}

static int play_counts(ScriptPlayer *, const ScriptCommand &command, std::string *what) {
    const std::string &file = command.arguments[0].text;
    return wrote(command, file, write_picture_file(file.c_str(), mandel_counts.values), what);
}

static int play_julia(ScriptPlayer *, const ScriptCommand &command, std::string *what) {
    const std::string &file = command.arguments[0].text;
    return wrote(command, file, write_picture_file(file.c_str(), julia_counts.values), what);
}

static int play_poster(ScriptPlayer *, const ScriptCommand &command, std::string *what) {
    const std::string &file = command.arguments[2].text;
    const int error = write_poster_file(file.c_str(), static_cast<int>(command.arguments[0].number),
                                        static_cast<int>(command.arguments[1].number));
    return wrote(command, file, error, what);
}

// The verbs the headless program plays: the session's and the pictures'.
static const ScriptTable *headless_verbs() {
    static const PictureVerbs pictures = picture_verbs(
        PictureHandlers{play_state, play_surface, play_counts, play_julia, play_poster},
        large_picture_side_limit);
    static const ScriptTable table = session_and_picture_verbs(pictures);
    return &table;
}

// Where commands come from: a recording given with --replay, then standard
// input. A recording's last command, when it is `close`, is left out, so the
// script after it runs on the state the recording ends in.
struct ScriptSource {
    ScriptReader reader;
    std::string name; // of the recording; empty for standard input
    int is_recording;
    int has_next; // a command read ahead
    ScriptCommand next;
    long long next_line;
};

constexpr int source_capacity = 2;
static ScriptSource sources[source_capacity];
static int source_count = 0;
static int current_source = 0;
static ScriptPlayer player =
    script_player(ScriptStage{main_window, tick_timer_id, set_window_size});
static int script_ended = 0;
// The command being run: its source and line.
static const ScriptSource *running_source = NULL;
static long long running_line = 0;
// A command taken by the prologue and not yet run.
static int command_held = 0;
static ScriptCommand held_command;

[[noreturn]] static void stop_on_error(const ScriptSource *source, const ScriptError &error) {
    std::fflush(stdout);
    if (source != NULL && source->is_recording) {
        std::fprintf(stderr, "zephyrquill-headless: %s: line %lld: %s\n", source->name.c_str(),
                     error.line, error.what.c_str());
    } else {
        std::fprintf(stderr, "zephyrquill-headless: line %lld: %s\n", error.line,
                     error.what.c_str());
    }
    std::exit(2);
}

static void add_source(std::FILE *file, const char *name) {
    ScriptSource &source = sources[source_count++];
    source.reader = script_reader(file, headless_verbs());
    source.name = name != NULL ? name : "";
    source.is_recording = name != NULL;
    source.has_next = 0;
}

int replay_recording(const char *path, std::string *problem) {
    errno = 0;
    std::FILE *file = std::fopen(path, "r");
    if (file == NULL) {
        *problem = std::strerror(errno != 0 ? errno : EIO);
        return 0;
    }
    add_source(file, path);
    return 1;
}

// Reads ahead one command of the source; returns 0 at its end.
static int read_ahead(ScriptSource *source) {
    ScriptError error;
    const int read = read_script_command(&source->reader, &source->next, &error);
    if (read < 0) {
        stop_on_error(source, error);
    }
    source->has_next = read > 0;
    source->next_line = source->reader.line_number;
    return read > 0;
}

// Whether a line follows a recording's `close`, which then ends the run: as
// on standard input, what comes after it is never run, so it is not checked
// either (a malformed line there is a line all the same).
static int anything_follows(ScriptSource *source) {
    ScriptError error;
    const int read = read_script_command(&source->reader, &source->next, &error);
    source->has_next = read > 0;
    source->next_line = source->reader.line_number;
    return read != 0;
}

static int next_command(ScriptCommand *command) {
    if (command_held) {
        command_held = 0;
        *command = held_command;
        return 1;
    }
    if (source_count == 0 || sources[source_count - 1].is_recording) {
        add_source(stdin, NULL);
    }
    while (current_source < source_count) {
        ScriptSource *source = &sources[current_source];
        if (!source->has_next && !read_ahead(source)) {
            ++current_source;
            continue;
        }
        *command = source->next;
        running_source = source;
        running_line = source->next_line;
        source->has_next = 0;
        if (source->is_recording && command->verb == &close_verb && !anything_follows(source)) {
            ++current_source;
            continue;
        }
        return 1;
    }
    return 0;
}

void run_script_prologue() {
    ScriptCommand command;
    while (next_command(&command)) {
        if (command.verb != &time_verb) {
            held_command = command;
            command_held = 1;
            return;
        }
        std::string what;
        play_script_command(&player, command, &what);
    }
}

static int next_command_of(void *, ScriptCommand *command) {
    return next_command(command);
}

void run_script_until_message() {
    if (script_ended) {
        // The window would not close: end the run all the same.
        PostQuitMessage(0);
        return;
    }
    std::string what;
    const int played = play_until_message(&player, next_command_of, NULL, &what);
    if (played < 0) {
        stop_on_error(running_source, ScriptError{running_line, what});
    }
    if (played == 0) {
        // The end of the script acts as `close`.
        script_ended = 1;
        post_message(main_window(), WM_CLOSE, 0, 0);
    }
}
