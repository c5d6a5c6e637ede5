// Parsing a line: the bytes are checked first (length, control bytes), then
// the command and its number of arguments, then each argument in order, so a
// line has one error, the first of these.
#include "script/command.h"

#include "script/key_names.h"

#include "render/large_picture.h"

#include <cstdarg>
#include <cstdio>

bool operator==(const ScriptCommand &a, const ScriptCommand &b) {
    return a.verb == b.verb && a.numbers[0] == b.numbers[0] && a.numbers[1] == b.numbers[1] &&
           a.file == b.file;
}

std::string quote_script_word(const std::string &word) {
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

static std::string printed(const char *format, ...) __attribute__((format(printf, 1, 2)));

static std::string printed(const char *format, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

// Tab and the carriage return of a CRLF line end are blanks; any other control
// byte means the input is not a script.
static int is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

static int is_junk(unsigned char c) {
    return (c < 0x20 && c != '\t' && c != '\r') || c == 0x7f;
}

static int check_bytes(const std::string &line, std::string *what) {
    for (size_t i = 0; i < line.size(); ++i) {
        if (i == script_line_capacity) {
            *what = printed("line longer than %zu bytes", script_line_capacity);
            return 0;
        }
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (is_junk(c)) {
            *what = printed("binary junk: byte 0x%02x at column %zu", c, i + 1);
            return 0;
        }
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
static int parse_number(const std::string &word, long long min, long long max, const char *what,
                        long long *value, std::string *error) {
    long long number = 0;
    int valid = !word.empty();
    for (char c : word) {
        if (c < '0' || c > '9') {
            valid = 0;
            break;
        }
        number = number * 10 + (c - '0');
        if (number > max) {
            valid = 0;
            break;
        }
    }
    if (!valid || number < min) {
        *error = printed("%s must be a whole number %lld .. %lld, not %s", what, min, max,
                         quote_script_word(word).c_str());
        return 0;
    }
    *value = number;
    return 1;
}

// A key name, or a decimal code 0 .. 255. A single character is a name (A .. Z,
// 0 .. 9), so the codes 0 .. 9 are written with a leading zero ("08").
static int parse_key(const std::string &word, long long *code, std::string *error) {
    const int named = script_key_code(word);
    if (named >= 0) {
        *code = named;
        return 1;
    }
    if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos) {
        *error = "key: K must be Esc, Space, Left, Up, Right, Down, Enter, F1, A .. Z, "
                 "0 .. 9 or a code 0 .. 255, not " +
                 quote_script_word(word);
        return 0;
    }
    return parse_number(word, 0, 255, "key: the code", code, error);
}

// The command with its arguments, as the error messages show it.
struct Grammar {
    const char *name;
    ScriptVerb verb;
    const char *usage;
    size_t least_words;
    size_t most_words;
};

static const Grammar grammar[] = {
    {"timer", ScriptVerb::timer, "timer [N]", 1, 2},
    {"key", ScriptVerb::key, "key K", 2, 2},
    {"lclick", ScriptVerb::lclick, "lclick X Y", 3, 3},
    {"rclick", ScriptVerb::rclick, "rclick X Y", 3, 3},
    {"size", ScriptVerb::size, "size W H", 3, 3},
    {"close", ScriptVerb::close, "close", 1, 1},
    {"state", ScriptVerb::state, "state", 1, 1},
    {"surface", ScriptVerb::surface, "surface FILE", 2, 2},
    {"counts", ScriptVerb::counts, "counts FILE", 2, 2},
    {"julia", ScriptVerb::julia, "julia FILE", 2, 2},
    {"poster", ScriptVerb::poster, "poster W H FILE", 4, 4},
    {"syskey", ScriptVerb::syskey, "syskey K", 2, 2},
    {"time", ScriptVerb::time, "time N", 2, 2},
};

const char *script_verb_name(ScriptVerb verb) {
    for (const Grammar &entry : grammar) {
        if (entry.verb == verb) {
            return entry.name;
        }
    }
    return "";
}

static const Grammar *find_grammar(const std::vector<std::string> &words, std::string *error) {
    for (const Grammar &entry : grammar) {
        if (words[0] != entry.name) {
            continue;
        }
        if (words.size() < entry.least_words) {
            *error = printed("missing argument: \"%s\"", entry.usage);
            return NULL;
        }
        if (words.size() > entry.most_words) {
            *error = printed("extra argument %s: \"%s\"",
                             quote_script_word(words[entry.most_words]).c_str(), entry.usage);
            return NULL;
        }
        return &entry;
    }
    *error = "unknown command " + quote_script_word(words[0]);
    return NULL;
}

static int parse_arguments(const std::vector<std::string> &words, ScriptCommand *command,
                           std::string *error) {
    long long *numbers = command->numbers;
    switch (command->verb) {
    case ScriptVerb::timer:
        numbers[0] = 1;
        return words.size() == 1 ||
               parse_number(words[1], 0, 1000000000, "timer: N", &numbers[0], error);
    case ScriptVerb::key:
    case ScriptVerb::syskey:
        return parse_key(words[1], &numbers[0], error);
    case ScriptVerb::time:
        return parse_number(words[1], 0, 4294967295LL, "time: N", &numbers[0], error);
    case ScriptVerb::lclick:
    case ScriptVerb::rclick:
        return parse_number(words[1], 0, 65535, "click: X", &numbers[0], error) &&
               parse_number(words[2], 0, 65535, "click: Y", &numbers[1], error);
    case ScriptVerb::size:
        return parse_number(words[1], 1, 65535, "size: W", &numbers[0], error) &&
               parse_number(words[2], 1, 65535, "size: H", &numbers[1], error);
    case ScriptVerb::surface:
    case ScriptVerb::counts:
    case ScriptVerb::julia:
        command->file = words[1];
        return 1;
    case ScriptVerb::poster:
        command->file = words[3];
        return parse_number(words[1], 1, large_picture_side_limit, "poster: W", &numbers[0],
                            error) &&
               parse_number(words[2], 1, large_picture_side_limit, "poster: H", &numbers[1], error);
    case ScriptVerb::close:
    case ScriptVerb::state:
        return 1;
    }
    return 1;
}

int parse_script_line(const std::string &line, ScriptCommand *command, std::string *what) {
    if (!check_bytes(line, what)) {
        return -1;
    }
    const std::vector<std::string> words = split_words(line);
    if (words.empty() || words[0][0] == '#') {
        return 0;
    }
    const Grammar *entry = find_grammar(words, what);
    if (entry == NULL) {
        return -1;
    }
    ScriptCommand parsed = {entry->verb, {0, 0}, std::string()};
    if (!parse_arguments(words, &parsed, what)) {
        return -1;
    }
    *command = parsed;
    return 1;
}

int parse_script_text(const std::string &text, std::vector<ScriptCommand> *commands,
                      ScriptError *error) {
    commands->clear();
    long long line_number = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        ++line_number;
        ScriptCommand command;
        std::string what;
        const int parsed = parse_script_line(text.substr(start, end - start), &command, &what);
        if (parsed < 0) {
            *error = ScriptError{line_number, what};
            return 0;
        }
        if (parsed > 0) {
            commands->push_back(command);
        }
        start = end + 1;
    }
    return 1;
}

int script_command_sends_message(const ScriptCommand &command) {
    switch (command.verb) {
    case ScriptVerb::timer:
    case ScriptVerb::key:
    case ScriptVerb::syskey:
    case ScriptVerb::lclick:
    case ScriptVerb::rclick:
    case ScriptVerb::size:
    case ScriptVerb::close:
        return 1;
    default:
        return 0;
    }
}
