// Parsing a line: the bytes are checked first (length, control bytes), then
// the command and its number of arguments, then each argument in order, so a
// line has one error, the first of these.
#include "script/command.h"

#include "script/arguments.h"

#include <cstdio>

bool operator==(const ScriptCommand &a, const ScriptCommand &b) {
    if (a.verb != b.verb) {
        return false;
    }
    for (int i = 0; i < script_argument_capacity; ++i) {
        if (a.arguments[i].number != b.arguments[i].number ||
            a.arguments[i].text != b.arguments[i].text) {
            return false;
        }
    }
    return true;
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

// The usage the errors show: "timer [N]", "poster W H FILE".
static std::string usage(const ScriptVerb &verb) {
    std::string text = verb.name;
    for (int i = 0; i < verb.parameter_count; ++i) {
        const ScriptParameter &parameter = verb.parameters[i];
        text += parameter.optional ? std::string(" [") + parameter.name + "]"
                                   : std::string(" ") + parameter.name;
    }
    return text;
}

static const ScriptVerb *find_verb(const ScriptTable &table, const std::vector<std::string> &words,
                                   std::string *error) {
    for (const ScriptVerb *verb : table) {
        if (words[0] != verb->name) {
            continue;
        }
        size_t least_words = 1;
        for (int i = 0; i < verb->parameter_count; ++i) {
            least_words += !verb->parameters[i].optional;
        }
        const size_t most_words = 1 + static_cast<size_t>(verb->parameter_count);
        if (words.size() < least_words) {
            *error = printed("missing argument: \"%s\"", usage(*verb).c_str());
            return NULL;
        }
        if (words.size() > most_words) {
            *error = printed("extra argument %s: \"%s\"",
                             quote_script_word(words[most_words]).c_str(), usage(*verb).c_str());
            return NULL;
        }
        return verb;
    }
    *error = "unknown command " + quote_script_word(words[0]);
    return NULL;
}

static int read_arguments(const std::vector<std::string> &words, ScriptCommand *command,
                          std::string *error) {
    const ScriptVerb &verb = *command->verb;
    const char *label = verb.label != NULL ? verb.label : verb.name;
    for (int i = 0; i < verb.parameter_count; ++i) {
        const ScriptParameter &parameter = verb.parameters[i];
        if (static_cast<size_t>(i) + 1 >= words.size()) {
            command->arguments[i].number = parameter.absent;
        } else if (!read_script_argument(parameter, label, words[i + 1], &command->arguments[i],
                                         error)) {
            return 0;
        }
    }
    return 1;
}

int parse_script_line(const ScriptTable &table, const std::string &line, ScriptCommand *command,
                      std::string *what) {
    if (!check_bytes(line, what)) {
        return -1;
    }
    const std::vector<std::string> words = split_words(line);
    if (words.empty() || words[0][0] == '#') {
        return 0;
    }
    ScriptCommand parsed = {};
    parsed.verb = find_verb(table, words, what);
    if (parsed.verb == NULL || !read_arguments(words, &parsed, what)) {
        return -1;
    }
    *command = parsed;
    return 1;
}

int parse_script_text(const ScriptTable &table, const std::string &text,
                      std::vector<ScriptCommand> *commands, ScriptError *error) {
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
        const int parsed =
            parse_script_line(table, text.substr(start, end - start), &command, &what);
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
