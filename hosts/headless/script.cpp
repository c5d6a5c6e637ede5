// The headless run of a script read from standard input: each line is
// checked whole before any of it runs, and a malformed line, or a picture
// that cannot be written, ends the program with status 2.
#include "hosts/headless/headless.h"

#include "hosts/screenless/screenless.h"
#include "script/player.h"
#include "script/reader.h"

#include "shell/shell.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

static void set_window_size(int width, int height) {
    screenless_width = width;
    screenless_height = height;
}

static std::string cannot_write(const ScriptCommand &command, int error) {
    return std::string(script_verb_name(command.verb)) + ": cannot write " +
           quote_script_word(command.file) + ": " + std::strerror(error);
}

static std::string run_output(const ScriptCommand &command) {
    const int16_t *values = NULL;
    switch (command.verb) {
    case ScriptVerb::state:
        print_state();
        return std::string();
    case ScriptVerb::counts:
        values = mandel_counts.values;
        break;
    case ScriptVerb::julia:
        values = julia_counts.values;
        break;
    case ScriptVerb::poster: {
        const int error =
            write_poster_file(command.file.c_str(), static_cast<int>(command.numbers[0]),
                              static_cast<int>(command.numbers[1]));
        return error != 0 ? cannot_write(command, error) : std::string();
    }
    default:
        break;
    }
    const int error = write_picture_file(command.file.c_str(), values);
    return error != 0 ? cannot_write(command, error) : std::string();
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
static ScriptPlayer player = script_player(ScriptStage{set_window_size, run_output});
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
    source.reader = script_reader(file);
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
        if (source->is_recording && command->verb == ScriptVerb::close &&
            !anything_follows(source)) {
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
        if (command.verb != ScriptVerb::time) {
            held_command = command;
            command_held = 1;
            return;
        }
        std::string what;
        play_script_command(&player, command, &what);
    }
}

void run_script_until_message() {
    if (post_pending_timer(&player)) {
        return;
    }
    if (script_ended) {
        // The window would not close: end the run all the same.
        PostQuitMessage(0);
        return;
    }
    ScriptCommand command;
    while (next_command(&command)) {
        std::string what;
        const int played = play_script_command(&player, command, &what);
        if (played < 0) {
            stop_on_error(running_source, ScriptError{running_line, what});
        }
        if (played > 0 || post_pending_timer(&player)) {
            return;
        }
    }
    // The end of the script acts as `close`.
    script_ended = 1;
    post_message(main_window(), WM_CLOSE, 0, 0);
}
