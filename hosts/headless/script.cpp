// The script: one command a line, checked whole before any of it runs. Lines
// are read a byte at a time into a bounded buffer, so a script of any length
// or shape is read in bounded memory.
#include "hosts/headless/headless.h"

#include "hosts/screenless/screenless.h"

#include "render/large_picture.h"

#include "shell/shell.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

static long long line_number = 0;
static int script_ended = 0;
static long long pending_timer_messages = 0;

void script_error(long long line, const char *format, ...) {
    std::fflush(stdout);
    std::fprintf(stderr, "zephyrquill-headless: line %lld: ", line);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fputc('\n', stderr);
    std::exit(2);
}

// A word of the line as the error messages quote it: cut short when long,
// bytes outside printable ASCII as \xHH.
static std::string quoted(const std::string &word) {
    constexpr size_t shown = 40;
    std::string out = "\"";
    for (size_t i = 0; i < word.size() && i < shown; ++i) {
        const unsigned char c = static_cast<unsigned char>(word[i]);
        if (c < 0x20 || c >= 0x7f || c == '"' || c == '\\') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + (word.size() > shown ? "...\"" : "\"");
}

// Tab and the carriage return of a CRLF line end are blanks; any other control
// byte means the input is not a script.
static int is_blank(int c) {
    return c == ' ' || c == '\t' || c == '\r';
}

static int is_junk(int c) {
    return (c < 0x20 && c != '\t' && c != '\r') || c == 0x7f;
}

// Reads the next line without its newline; returns 0 at the end of the
// script. The last line needs no newline.
static int read_line(std::string &line) {
    line.clear();
    int c = std::getchar();
    if (c == EOF) {
        if (std::ferror(stdin)) {
            script_error(line_number + 1, "cannot read the script: %s", std::strerror(errno));
        }
        return 0;
    }
    ++line_number;
    while (c != EOF && c != '\n') {
        if (line.size() == script_line_capacity) {
            script_error(line_number, "line longer than %zu bytes", script_line_capacity);
        }
        if (is_junk(c)) {
            script_error(line_number, "binary junk: byte 0x%02x at column %zu", c, line.size() + 1);
        }
        line += static_cast<char>(c);
        c = std::getchar();
    }
    if (c == EOF && std::ferror(stdin)) {
        script_error(line_number, "cannot read the script: %s", std::strerror(errno));
    }
    return 1;
}

static std::vector<std::string> split_words(const std::string &line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && is_blank(line[i])) {
            ++i;
        }
        size_t end = i;
        while (end < line.size() && !is_blank(line[end])) {
            ++end;
        }
        if (end > i) {
            words.push_back(line.substr(i, end - i));
        }
        i = end;
    }
    return words;
}

// A decimal number in min .. max (min >= 0): digits only, so no sign.
static long long parse_number(const std::string &word, long long min, long long max,
                              const char *what) {
    long long value = 0;
    int valid = !word.empty();
    for (char c : word) {
        if (c < '0' || c > '9') {
            valid = 0;
            break;
        }
        value = value * 10 + (c - '0');
        if (value > max) {
            valid = 0;
            break;
        }
    }
    if (!valid || value < min) {
        script_error(line_number, "%s must be a whole number %lld .. %lld, not %s", what, min, max,
                     quoted(word).c_str());
    }
    return value;
}

struct KeyName {
    const char *name;
    int code;
};

static const KeyName key_names[] = {
    {"Esc", VK_ESCAPE},  {"Space", VK_SPACE}, {"Left", VK_LEFT},    {"Up", VK_UP},
    {"Right", VK_RIGHT}, {"Down", VK_DOWN},   {"Enter", VK_RETURN}, {"F1", VK_F1},
};

// A key name, or a decimal code 0 .. 255. A single character is a name (A .. Z,
// 0 .. 9), so the codes 0 .. 9 are written with a leading zero ("08").
static int parse_key(const std::string &word) {
    for (const KeyName &key : key_names) {
        if (word == key.name) {
            return key.code;
        }
    }
    if (word.size() == 1 &&
        ((word[0] >= 'A' && word[0] <= 'Z') || (word[0] >= '0' && word[0] <= '9'))) {
        return word[0];
    }
    if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos) {
        script_error(line_number,
                     "key: K must be Esc, Space, Left, Up, Right, Down, Enter, F1, A .. Z, "
                     "0 .. 9 or a code 0 .. 255, not %s",
                     quoted(word).c_str());
    }
    return static_cast<int>(parse_number(word, 0, 255, "key: the code"));
}

// The command with its arguments, as the error messages show it.
struct Command {
    const char *name;
    const char *usage;
    size_t least_words;
    size_t most_words;
};

static const Command commands[] = {
    {"timer", "timer [N]", 1, 2},
    {"key", "key K", 2, 2},
    {"lclick", "lclick X Y", 3, 3},
    {"rclick", "rclick X Y", 3, 3},
    {"size", "size W H", 3, 3},
    {"close", "close", 1, 1},
    {"state", "state", 1, 1},
    {"surface", "surface FILE", 2, 2},
    {"counts", "counts FILE", 2, 2},
    {"julia", "julia FILE", 2, 2},
    {"poster", "poster W H FILE", 4, 4},
};

static void check_word_count(const std::vector<std::string> &words) {
    for (const Command &command : commands) {
        if (words[0] != command.name) {
            continue;
        }
        if (words.size() < command.least_words) {
            script_error(line_number, "missing argument: \"%s\"", command.usage);
        }
        if (words.size() > command.most_words) {
            script_error(line_number, "extra argument %s: \"%s\"",
                         quoted(words[command.most_words]).c_str(), command.usage);
        }
        return;
    }
    script_error(line_number, "unknown command %s", quoted(words[0]).c_str());
}

static void write_picture(const std::string &command, const std::string &path,
                          const int16_t *values) {
    const int error = write_picture_file(path.c_str(), values);
    if (error != 0) {
        script_error(line_number, "%s: cannot write %s: %s", command.c_str(), quoted(path).c_str(),
                     std::strerror(error));
    }
}

// Runs one script line; returns whether it delivered or posted a message.
static int run_line(const std::vector<std::string> &words) {
    check_word_count(words);
    const std::string &command = words[0];
    HWND window = main_window();
    if (command == "timer") {
        pending_timer_messages =
            words.size() == 2 ? parse_number(words[1], 0, 1000000000, "timer: N") : 1;
        return 0;
    }
    if (command == "key") {
        post_message(window, WM_KEYDOWN, static_cast<WPARAM>(parse_key(words[1])), 0);
        return 1;
    }
    if (command == "lclick" || command == "rclick") {
        const long long x = parse_number(words[1], 0, 65535, "click: X");
        const long long y = parse_number(words[2], 0, 65535, "click: Y");
        post_message(window, command == "lclick" ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, 0,
                     MAKELPARAM(x, y));
        return 1;
    }
    if (command == "size") {
        const long long w = parse_number(words[1], 1, 65535, "size: W");
        const long long h = parse_number(words[2], 1, 65535, "size: H");
        screenless_width = static_cast<int>(w);
        screenless_height = static_cast<int>(h);
        // Sent at once, from inside the wait for messages, as on Windows.
        send_size_message();
        return 1;
    }
    if (command == "close") {
        post_message(window, WM_CLOSE, 0, 0);
        return 1;
    }
    if (command == "state") {
        print_state();
        return 0;
    }
    if (command == "poster") {
        const long long w = parse_number(words[1], 1, large_picture_side_limit, "poster: W");
        const long long h = parse_number(words[2], 1, large_picture_side_limit, "poster: H");
        const int error =
            write_poster_file(words[3].c_str(), static_cast<int>(w), static_cast<int>(h));
        if (error != 0) {
            script_error(line_number, "poster: cannot write %s: %s", quoted(words[3]).c_str(),
                         std::strerror(error));
        }
        return 0;
    }
    if (command == "surface") {
        write_picture(command, words[1], NULL);
        return 0;
    }
    // counts or julia
    write_picture(command, words[1],
                  command == "counts" ? mandel_counts.values : julia_counts.values);
    return 0;
}

// A `timer N` line hands out its messages one at a time, each only while
// timer 1 is armed; the queue and any pending paint come first. Nothing runs
// between them that could arm a stopped timer again, so once it is stopped
// the rest of the line's messages are dropped at once.
static int post_pending_timer() {
    if (pending_timer_messages > 0 && !timer_is_armed(tick_timer_id)) {
        pending_timer_messages = 0;
    }
    if (pending_timer_messages > 0) {
        --pending_timer_messages;
        post_message(main_window(), WM_TIMER, tick_timer_id, 0);
        return 1;
    }
    return 0;
}

void run_script_until_message() {
    if (post_pending_timer()) {
        return;
    }
    if (script_ended) {
        // The window would not close: end the run all the same.
        PostQuitMessage(0);
        return;
    }
    std::string line;
    line.reserve(script_line_capacity);
    while (read_line(line)) {
        const std::vector<std::string> words = split_words(line);
        if (words.empty() || words[0][0] == '#') {
            continue;
        }
        if (run_line(words) || post_pending_timer()) {
            return;
        }
    }
    // The end of the script acts as `close`.
    script_ended = 1;
    post_message(main_window(), WM_CLOSE, 0, 0);
}
