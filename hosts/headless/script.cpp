// The headless run of a script read from standard input: each line is
// checked whole before any of it runs, and a malformed line, or a picture
// that cannot be written, ends the program with status 2.
#include "hosts/headless/headless.h"

#include "hosts/screenless/screenless.h"
#include "script/player.h"
#include "script/reader.h"

#include "shell/shell.h"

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

static ScriptReader script = script_reader(stdin);
static ScriptPlayer player = script_player(ScriptStage{set_window_size, run_output});
static int script_ended = 0;

[[noreturn]] static void stop_on_error(const ScriptError &error) {
    std::fflush(stdout);
    std::fprintf(stderr, "zephyrquill-headless: line %lld: %s\n", error.line, error.what.c_str());
    std::exit(2);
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
    ScriptError error;
    int read;
    while ((read = read_script_command(&script, &command, &error)) > 0) {
        std::string what;
        const int played = play_script_command(&player, command, &what);
        if (played < 0) {
            stop_on_error(ScriptError{script.line_number, what});
        }
        if (played > 0 || post_pending_timer(&player)) {
            return;
        }
    }
    if (read < 0) {
        stop_on_error(error);
    }
    // The end of the script acts as `close`.
    script_ended = 1;
    post_message(main_window(), WM_CLOSE, 0, 0);
}
