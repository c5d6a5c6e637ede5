// The page's keys as Windows virtual-key codes: by the character a key gives,
// by its place where that tells nothing, and 0 where Windows has no code.
#include "hosts/web/web_host.h"

#include <gtest/gtest.h>

struct Key {
    const char *key;  // KeyboardEvent.key
    const char *code; // KeyboardEvent.code
    int virtual_code;
};

TEST(WebVirtualKey, GivesWindowsCodesForBoundAndUnboundKeys) {
    const Key keys[] = {
        {"a", "KeyA", 'A'},
        {"A", "KeyA", 'A'},
        {"d", "KeyD", 'D'},
        {"z", "KeyZ", 'Z'},
        // The layout decides: Q on the key a US keyboard has A on.
        {"q", "KeyA", 'Q'},
        {"0", "Digit0", '0'},
        {"!", "Digit1", '1'},
        {"Escape", "Escape", 27},
        {" ", "Space", 32},
        {"ArrowLeft", "ArrowLeft", 37},
        {"ArrowUp", "ArrowUp", 38},
        {"ArrowRight", "ArrowRight", 39},
        {"ArrowDown", "ArrowDown", 40},
        {"Enter", "Enter", 13},
        {"Enter", "NumpadEnter", 13},
        {"F1", "F1", 112},
        {"F10", "F10", 121},
        {"F24", "F24", 135},
        {"Tab", "Tab", 9},
        {"Backspace", "Backspace", 8},
        {"Shift", "ShiftLeft", 16},
        {"Control", "ControlRight", 17},
        {"Alt", "AltLeft", 18},
        {"PageUp", "PageUp", 33},
        {"Home", "Home", 36},
        {"Delete", "Delete", 46},
        {"Meta", "MetaLeft", 0x5B},
        {"Meta", "MetaRight", 0x5C},
        // The keypad with Num Lock on, and off.
        {"5", "Numpad5", 101},
        {"*", "NumpadMultiply", 0x6A},
        {"ArrowLeft", "Numpad4", 37},
        {";", "Semicolon", 0xBA},
        {"-", "Minus", 0xBD},
        // Other alphabets and layouts: by the key's place.
        {"\xd1\x84", "KeyA", 'A'},
        {"\xc3\xa9", "Digit2", '2'},
        {"Dead", "BracketLeft", 0xDB},
        {"\xc3\x9f", "Minus", 0xBD},
        // Nothing Windows has a code for.
        {"F25", "F25", 0},
        {"Unidentified", "", 0},
        {"", "", 0},
        {"Fn", "Fn", 0},
    };
    for (const Key &key : keys) {
        EXPECT_EQ(virtual_key(key.key, key.code), key.virtual_code) << key.key << " " << key.code;
    }
}
