#include "script/arguments.h"

#include "script/key_names.h"

#include <cstdarg>
#include <cstdio>

std::string printed(const char *format, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

static int is_digit(char c) {
    return c >= '0' && c <= '9';
}

// A decimal number in min .. max (min >= 0): digits only, so no sign.
static int read_number(const std::string &word, long long min, long long max,
                       const std::string &what, long long *value, std::string *error) {
    long long number = 0;
    int valid = !word.empty();
    for (char c : word) {
        if (!is_digit(c)) {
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
        *error = printed("%s must be a whole number %lld .. %lld, not %s", what.c_str(), min, max,
                         quote_script_word(word).c_str());
        return 0;
    }
    *value = number;
    return 1;
}

// A key name, or a decimal code 0 .. 255. A single character is a name (A .. Z,
// 0 .. 9), so the codes 0 .. 9 are written with a leading zero ("08").
static int read_key(const std::string &word, const std::string &what, const std::string &label,
                    long long *code, std::string *error) {
    const int named = script_key_code(word);
    if (named >= 0) {
        *code = named;
        return 1;
    }
    if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos) {
        *error = what +
                 " must be Esc, Space, Left, Up, Right, Down, Enter, F1, A .. Z, "
                 "0 .. 9 or a code 0 .. 255, not " +
                 quote_script_word(word);
        return 0;
    }
    return read_number(word, 0, 255, label + ": the code", code, error);
}

// Digits, with a sign, a point and an exponent where wanted: -0.75, 1e157,
// +2.5E-3. The digits are kept as written, however many there are.
static int is_decimal(const std::string &word) {
    size_t i = 0;
    const auto digits = [&word, &i]() {
        const size_t start = i;
        while (i < word.size() && is_digit(word[i])) {
            ++i;
        }
        return i - start;
    };
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) {
        ++i;
    }
    size_t mantissa = digits();
    if (i < word.size() && word[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) {
        return 0;
    }
    if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
        ++i;
        if (i < word.size() && (word[i] == '+' || word[i] == '-')) {
            ++i;
        }
        if (digits() == 0) {
            return 0;
        }
    }
    return i == word.size();
}

int read_script_argument(const ScriptParameter &parameter, const char *label,
                         const std::string &word, ScriptArgument *argument, std::string *error) {
    const std::string what = std::string(label) + ": " + parameter.name;
    switch (parameter.kind) {
    case ScriptArgumentKind::number:
        return read_number(word, parameter.least, parameter.most, what, &argument->number, error);
    case ScriptArgumentKind::key:
        return read_key(word, what, label, &argument->number, error);
    case ScriptArgumentKind::decimal:
        if (!is_decimal(word)) {
            *error = what + " must be a decimal number, not " + quote_script_word(word);
            return 0;
        }
        argument->text = word;
        return 1;
    case ScriptArgumentKind::text:
        argument->text = word;
        return 1;
    }
    return 1;
}

// Codes without a name are written in decimal, the single digits with a
// leading zero, which a name of one character never has.
static std::string key_word(long long code) {
    const std::string name = script_key_name(static_cast<int>(code));
    if (!name.empty()) {
        return name;
    }
    return (code < 10 ? "0" : "") + std::to_string(code);
}

std::string script_argument_word(const ScriptParameter &parameter, const ScriptArgument &argument) {
    switch (parameter.kind) {
    case ScriptArgumentKind::number:
        return std::to_string(argument.number);
    case ScriptArgumentKind::key:
        return key_word(argument.number);
    case ScriptArgumentKind::decimal:
    case ScriptArgumentKind::text:
        return argument.text;
    }
    return argument.text;
}
