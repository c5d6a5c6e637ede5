// The page's keys as Windows virtual-key codes. Letters, digits and
// punctuation follow the keyboard layout, as on Windows; keys that give no
// such character are taken by their place on a US keyboard.
#include "hosts/web/web_host.h"

#include <cstring>

struct KeyName {
    const char *name;
    int code;
};

// Keys by what they give (KeyboardEvent.key).
static const KeyName named_keys[] = {
    {"Backspace", 0x08},
    {"Tab", 0x09},
    {"Clear", 0x0C},
    {"Enter", 0x0D},
    {"Shift", 0x10},
    {"Control", 0x11},
    {"Alt", 0x12},
    {"AltGraph", 0x12},
    {"Pause", 0x13},
    {"CapsLock", 0x14},
    {"Escape", 0x1B},
    {" ", 0x20},
    {"PageUp", 0x21},
    {"PageDown", 0x22},
    {"End", 0x23},
    {"Home", 0x24},
    {"ArrowLeft", 0x25},
    {"ArrowUp", 0x26},
    {"ArrowRight", 0x27},
    {"ArrowDown", 0x28},
    {"Select", 0x29},
    {"Execute", 0x2B},
    {"PrintScreen", 0x2C},
    {"Insert", 0x2D},
    {"Delete", 0x2E},
    {"Help", 0x2F},
    {"ContextMenu", 0x5D},
    {"NumLock", 0x90},
    {"ScrollLock", 0x91},
    {";", 0xBA},
    {"=", 0xBB},
    {"+", 0xBB},
    {",", 0xBC},
    {"-", 0xBD},
    {".", 0xBE},
    {"/", 0xBF},
    {"`", 0xC0},
    {"[", 0xDB},
    {"\\", 0xDC},
    {"]", 0xDD},
    {"'", 0xDE},
    {"<", 0xE2},
    {"BrowserBack", 0xA6},
    {"BrowserForward", 0xA7},
    {"BrowserRefresh", 0xA8},
    {"AudioVolumeMute", 0xAD},
    {"AudioVolumeDown", 0xAE},
    {"AudioVolumeUp", 0xAF},
};

// Keys by their place (KeyboardEvent.code): the keypad, the two Windows
// keys, and what another layout gives no known character for.
static const KeyName placed_keys[] = {
    {"NumpadMultiply", 0x6A}, {"NumpadAdd", 0x6B},     {"NumpadComma", 0x6C},
    {"NumpadSubtract", 0x6D}, {"NumpadDecimal", 0x6E}, {"NumpadDivide", 0x6F},
    {"NumpadEnter", 0x0D},    {"MetaLeft", 0x5B},      {"MetaRight", 0x5C},
    {"OSLeft", 0x5B},         {"OSRight", 0x5C},       {"Semicolon", 0xBA},
    {"Equal", 0xBB},          {"Comma", 0xBC},         {"Minus", 0xBD},
    {"Period", 0xBE},         {"Slash", 0xBF},         {"Backquote", 0xC0},
    {"BracketLeft", 0xDB},    {"Backslash", 0xDC},     {"BracketRight", 0xDD},
    {"Quote", 0xDE},          {"IntlBackslash", 0xE2},
};

static int find_key(const KeyName *table, size_t count, const char *name) {
    for (size_t i = 0; i < count; ++i) {
        if (std::strcmp(table[i].name, name) == 0) {
            return table[i].code;
        }
    }
    return 0;
}

// F1 .. F24.
static int function_key(const char *key) {
    if (key[0] != 'F' || key[1] < '1' || key[1] > '9') {
        return 0;
    }
    int number = key[1] - '0';
    if (key[2] >= '0' && key[2] <= '9' && key[3] == '\0') {
        number = number * 10 + (key[2] - '0');
    } else if (key[2] != '\0') {
        return 0;
    }
    return number <= 24 ? 0x70 + number - 1 : 0;
}

// The keypad's digits while Num Lock is on; with it off they give the
// arrows and the other named keys.
static int keypad_digit(const char *key, const char *code) {
    if (std::strncmp(code, "Numpad", 6) == 0 && code[6] >= '0' && code[6] <= '9' &&
        code[7] == '\0' && key[0] >= '0' && key[0] <= '9' && key[1] == '\0') {
        return 0x60 + (code[6] - '0');
    }
    return 0;
}

int virtual_key(const char *key, const char *code) {
    const int keypad = keypad_digit(key, code);
    if (keypad != 0) {
        return keypad;
    }
    if (std::strncmp(code, "Numpad", 6) == 0 || std::strncmp(code, "Meta", 4) == 0 ||
        std::strncmp(code, "OS", 2) == 0) {
        const int placed = find_key(placed_keys, sizeof placed_keys / sizeof *placed_keys, code);
        if (placed != 0) {
            return placed;
        }
    }
    if (key[0] != '\0' && key[1] == '\0') {
        if (key[0] >= 'a' && key[0] <= 'z') {
            return 'A' + (key[0] - 'a');
        }
        if ((key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= '0' && key[0] <= '9')) {
            return key[0];
        }
    }
    const int named = find_key(named_keys, sizeof named_keys / sizeof *named_keys, key);
    if (named != 0) {
        return named;
    }
    const int function = function_key(key);
    if (function != 0) {
        return function;
    }
    // A letter of another alphabet, or a character of another layout.
    if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && code[4] == '\0') {
        return code[3];
    }
    if (std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9' &&
        code[6] == '\0') {
        return code[5];
    }
    return find_key(placed_keys, sizeof placed_keys / sizeof *placed_keys, code);
}
