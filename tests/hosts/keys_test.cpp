// The desktop's keys as Windows virtual-key codes.
#include "hosts/desktop/desktop.h"

#include <gtest/gtest.h>

struct Key {
    SDL_Keycode key;
    SDL_Scancode scancode;
    int code;
};

TEST(VirtualKey, GivesWindowsCodesForBoundAndUnboundKeys) {
    const Key keys[] = {
        {SDLK_a, SDL_SCANCODE_A, 'A'},
        {SDLK_z, SDL_SCANCODE_Z, 'Z'},
        {SDLK_d, SDL_SCANCODE_D, 'D'},
        {SDLK_b, SDL_SCANCODE_B, 'B'},
        {SDLK_0, SDL_SCANCODE_0, '0'},
        {SDLK_9, SDL_SCANCODE_9, '9'},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, 32},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, 37},
        {SDLK_UP, SDL_SCANCODE_UP, 38},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 39},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, 40},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, 13},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13},
        {SDLK_F1, SDL_SCANCODE_F1, 112},
        {SDLK_F12, SDL_SCANCODE_F12, 123},
        {SDLK_F24, SDL_SCANCODE_F24, 135},
        {SDLK_TAB, SDL_SCANCODE_TAB, 9},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 16},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 17},
        {SDLK_LALT, SDL_SCANCODE_LALT, 18},
        {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 33},
        {SDLK_HOME, SDL_SCANCODE_HOME, 36},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, 46},
        {SDLK_KP_5, SDL_SCANCODE_KP_5, 101},
        {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 0xBA},
        {SDLK_MINUS, SDL_SCANCODE_MINUS, 0xBD},
        // A Cyrillic letter is taken by its place: the key of A.
        {0x0444, SDL_SCANCODE_A, 'A'},
        {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const Key &key : keys) {
        EXPECT_EQ(virtual_key(key.key, key.scancode), key.code) << SDL_GetKeyName(key.key);
    }
}

// The repeat count, the scan code, and the bits for Alt held and auto-repeat.
TEST(KeyLparam, CarriesTheAltAndRepeatBits) {
    struct Case {
        Uint16 mod;
        Uint8 repeat;
        uint32_t lparam;
    };
    const Case cases[] = {
        {KMOD_NONE, 0, 0x003D0001u},
        {KMOD_LALT, 0, 0x203D0001u},
        {KMOD_RALT | KMOD_SHIFT, 1, 0x603D0001u},
        {KMOD_CTRL, 1, 0x403D0001u},
    };
    for (const Case &c : cases) {
        SDL_KeyboardEvent key = {};
        key.keysym.scancode = SDL_SCANCODE_F4;
        key.keysym.sym = SDLK_F4;
        key.keysym.mod = c.mod;
        key.repeat = c.repeat;
        EXPECT_EQ(static_cast<uint32_t>(key_lparam(&key)), c.lparam) << c.mod;
    }
}
