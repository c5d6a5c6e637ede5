// The script: one command a line, checked whole before any of it runs.
#include "headless.h"

#include "shell/shell.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

static int line_number = 0;
static int script_ended = 0;
static long long pending_timer_messages = 0;

void script_error(int line, const char *what) {
    std::fflush(stdout);
    std::fprintf(stderr, "zephyrquill-headless: line %d: %s\n", line, what);
    std::exit(2);
}

static std::vector<std::string> split_words(const std::string &line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
        size_t end = i;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') {
            ++end;
        }
        if (end > i) {
            words.push_back(line.substr(i, end - i));
        }
        i = end;
    }
    return words;
}

// A decimal number in min .. max.
static long long parse_number(const std::string &word, long long min, long long max,
                              const char *what) {
    if (word.empty() || word.size() > 12) {
        script_error(line_number, what);
    }
    long long value = 0;
    for (char c : word) {
        if (c < '0' || c > '9') {
            script_error(line_number, what);
        }
        value = value * 10 + (c - '0');
    }
    if (value < min || value > max) {
        script_error(line_number, what);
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
    return static_cast<int>(parse_number(word, 0, 255, "key: a name or a code 0 .. 255"));
}

static std::FILE *open_output(const std::string &path) {
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (file == NULL) {
        script_error(line_number, "cannot write the file");
    }
    return file;
}

static void finish_output(std::FILE *file, int written) {
    if (std::fclose(file) != 0 || !written) {
        script_error(line_number, "cannot write the file");
    }
}

static void expect_words(const std::vector<std::string> &words, size_t count) {
    if (words.size() != count) {
        script_error(line_number, words.size() < count ? "missing argument" : "extra argument");
    }
}

static LPARAM point_lparam(long long x, long long y) {
    return static_cast<LPARAM>(static_cast<uint32_t>(y) << 16 | static_cast<uint32_t>(x));
}

// Runs one script line; returns whether it posted a message.
static int run_line(const std::vector<std::string> &words) {
    const std::string &command = words[0];
    HWND window = main_window();
    if (command == "timer") {
        if (words.size() > 2) {
            script_error(line_number, "extra argument");
        }
        pending_timer_messages = words.size() == 2 ? parse_number(words[1], 0, 1000000000,
                                                                  "timer: count 0 .. 1000000000")
                                                   : 1;
        return 0;
    }
    if (command == "key") {
        expect_words(words, 2);
        post_message(window, WM_KEYDOWN, static_cast<WPARAM>(parse_key(words[1])), 0);
        return 1;
    }
    if (command == "lclick" || command == "rclick") {
        expect_words(words, 3);
        const long long x = parse_number(words[1], 0, 65535, "click: X and Y 0 .. 65535");
        const long long y = parse_number(words[2], 0, 65535, "click: X and Y 0 .. 65535");
        post_message(window, command == "lclick" ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, 0,
                     point_lparam(x, y));
        return 1;
    }
    if (command == "size") {
        expect_words(words, 3);
        const long long w = parse_number(words[1], 1, 65535, "size: W and H 1 .. 65535");
        const long long h = parse_number(words[2], 1, 65535, "size: W and H 1 .. 65535");
        headless_width = static_cast<int>(w);
        headless_height = static_cast<int>(h);
        // Sent at once, from inside the wait for messages, as on Windows.
        send_size_message();
        return 1;
    }
    if (command == "close") {
        expect_words(words, 1);
        post_message(window, WM_CLOSE, 0, 0);
        return 1;
    }
    if (command == "state") {
        expect_words(words, 1);
        print_state();
        return 0;
    }
    if (command == "surface") {
        expect_words(words, 2);
        std::FILE *file = open_output(words[1]);
        finish_output(file, write_surface(file));
        return 0;
    }
    if (command == "counts" || command == "julia") {
        expect_words(words, 2);
        std::FILE *file = open_output(words[1]);
        const int16_t *values = command == "counts" ? mandel_counts.values : julia_counts.values;
        finish_output(file, write_counts(file, values));
        return 0;
    }
    script_error(line_number, "unknown command");
}

// A `timer N` line hands out its messages one at a time, each only while
// timer 1 is armed; the queue and any pending paint come first.
static int post_pending_timer() {
    while (pending_timer_messages > 0) {
        --pending_timer_messages;
        if (timer_is_armed(tick_timer_id)) {
            post_message(main_window(), WM_TIMER, tick_timer_id, 0);
            return 1;
        }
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
    while (std::getline(std::cin, line)) {
        ++line_number;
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
