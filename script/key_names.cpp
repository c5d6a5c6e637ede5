#include "script/key_names.h"

#include <windows.h>

struct KeyName {
    const char *name;
    int code;
};

static const KeyName key_names[] = {
    {"Esc", VK_ESCAPE},  {"Space", VK_SPACE}, {"Left", VK_LEFT},    {"Up", VK_UP},
    {"Right", VK_RIGHT}, {"Down", VK_DOWN},   {"Enter", VK_RETURN}, {"F1", VK_F1},
};

static int is_letter_or_digit(int c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

int script_key_code(const std::string &word) {
    for (const KeyName &key : key_names) {
        if (word == key.name) {
            return key.code;
        }
    }
    if (word.size() == 1 && is_letter_or_digit(word[0])) {
        return word[0];
    }
    return -1;
}

std::string script_key_name(int code) {
    for (const KeyName &key : key_names) {
        if (code == key.code) {
            return key.name;
        }
    }
    return is_letter_or_digit(code) ? std::string(1, static_cast<char>(code)) : std::string();
}
