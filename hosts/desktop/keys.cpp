// SDL's keys as Windows virtual-key codes.
#include "hosts/desktop/desktop.h"

struct KeyCode {
    SDL_Keycode key;
    int code;
};

struct ScanCode {
    SDL_Scancode scancode;
    int code;
};

// Keys that are not letters or digits, by what they give under the layout.
static const KeyCode named_keys[] = {
    {SDLK_BACKSPACE, 0x08},   {SDLK_TAB, 0x09},          {SDLK_CLEAR, 0x0C},
    {SDLK_RETURN, 0x0D},      {SDLK_KP_ENTER, 0x0D},     {SDLK_LSHIFT, 0x10},
    {SDLK_RSHIFT, 0x10},      {SDLK_LCTRL, 0x11},        {SDLK_RCTRL, 0x11},
    {SDLK_LALT, 0x12},        {SDLK_RALT, 0x12},         {SDLK_PAUSE, 0x13},
    {SDLK_CAPSLOCK, 0x14},    {SDLK_ESCAPE, 0x1B},       {SDLK_SPACE, 0x20},
    {SDLK_PAGEUP, 0x21},      {SDLK_PAGEDOWN, 0x22},     {SDLK_END, 0x23},
    {SDLK_HOME, 0x24},        {SDLK_LEFT, 0x25},         {SDLK_UP, 0x26},
    {SDLK_RIGHT, 0x27},       {SDLK_DOWN, 0x28},         {SDLK_SELECT, 0x29},
    {SDLK_EXECUTE, 0x2B},     {SDLK_PRINTSCREEN, 0x2C},  {SDLK_INSERT, 0x2D},
    {SDLK_DELETE, 0x2E},      {SDLK_HELP, 0x2F},         {SDLK_LGUI, 0x5B},
    {SDLK_RGUI, 0x5C},        {SDLK_APPLICATION, 0x5D},  {SDLK_SLEEP, 0x5F},
    {SDLK_KP_0, 0x60},        {SDLK_KP_1, 0x61},         {SDLK_KP_2, 0x62},
    {SDLK_KP_3, 0x63},        {SDLK_KP_4, 0x64},         {SDLK_KP_5, 0x65},
    {SDLK_KP_6, 0x66},        {SDLK_KP_7, 0x67},         {SDLK_KP_8, 0x68},
    {SDLK_KP_9, 0x69},        {SDLK_KP_MULTIPLY, 0x6A},  {SDLK_KP_PLUS, 0x6B},
    {SDLK_KP_COMMA, 0x6C},    {SDLK_KP_MINUS, 0x6D},     {SDLK_KP_PERIOD, 0x6E},
    {SDLK_KP_DIVIDE, 0x6F},   {SDLK_F1, 0x70},           {SDLK_F2, 0x71},
    {SDLK_F3, 0x72},          {SDLK_F4, 0x73},           {SDLK_F5, 0x74},
    {SDLK_F6, 0x75},          {SDLK_F7, 0x76},           {SDLK_F8, 0x77},
    {SDLK_F9, 0x78},          {SDLK_F10, 0x79},          {SDLK_F11, 0x7A},
    {SDLK_F12, 0x7B},         {SDLK_F13, 0x7C},          {SDLK_F14, 0x7D},
    {SDLK_F15, 0x7E},         {SDLK_F16, 0x7F},          {SDLK_F17, 0x80},
    {SDLK_F18, 0x81},         {SDLK_F19, 0x82},          {SDLK_F20, 0x83},
    {SDLK_F21, 0x84},         {SDLK_F22, 0x85},          {SDLK_F23, 0x86},
    {SDLK_F24, 0x87},         {SDLK_NUMLOCKCLEAR, 0x90}, {SDLK_SCROLLLOCK, 0x91},
    {SDLK_AC_BACK, 0xA6},     {SDLK_AC_FORWARD, 0xA7},   {SDLK_AC_REFRESH, 0xA8},
    {SDLK_AC_STOP, 0xA9},     {SDLK_AC_SEARCH, 0xAA},    {SDLK_AC_BOOKMARKS, 0xAB},
    {SDLK_AC_HOME, 0xAC},     {SDLK_MUTE, 0xAD},         {SDLK_VOLUMEDOWN, 0xAE},
    {SDLK_VOLUMEUP, 0xAF},    {SDLK_AUDIONEXT, 0xB0},    {SDLK_AUDIOPREV, 0xB1},
    {SDLK_AUDIOSTOP, 0xB2},   {SDLK_AUDIOPLAY, 0xB3},    {SDLK_MAIL, 0xB4},
    {SDLK_MEDIASELECT, 0xB5}, {SDLK_SEMICOLON, 0xBA},    {SDLK_EQUALS, 0xBB},
    {SDLK_PLUS, 0xBB},        {SDLK_COMMA, 0xBC},        {SDLK_MINUS, 0xBD},
    {SDLK_PERIOD, 0xBE},      {SDLK_SLASH, 0xBF},        {SDLK_BACKQUOTE, 0xC0},
    {SDLK_LEFTBRACKET, 0xDB}, {SDLK_BACKSLASH, 0xDC},    {SDLK_RIGHTBRACKET, 0xDD},
    {SDLK_QUOTE, 0xDE},       {SDLK_LESS, 0xE2},
};

// Keys the layout gives no known character for, by their place on a US keyboard.
static const ScanCode placed_keys[] = {
    {SDL_SCANCODE_SEMICOLON, 0xBA},  {SDL_SCANCODE_EQUALS, 0xBB},
    {SDL_SCANCODE_COMMA, 0xBC},      {SDL_SCANCODE_MINUS, 0xBD},
    {SDL_SCANCODE_PERIOD, 0xBE},     {SDL_SCANCODE_SLASH, 0xBF},
    {SDL_SCANCODE_GRAVE, 0xC0},      {SDL_SCANCODE_LEFTBRACKET, 0xDB},
    {SDL_SCANCODE_BACKSLASH, 0xDC},  {SDL_SCANCODE_RIGHTBRACKET, 0xDD},
    {SDL_SCANCODE_APOSTROPHE, 0xDE}, {SDL_SCANCODE_NONUSBACKSLASH, 0xE2},
    {SDL_SCANCODE_NONUSHASH, 0xDC},
};

int virtual_key(SDL_Keycode key, SDL_Scancode scancode) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return 'A' + (key - SDLK_a);
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return '0' + (key - SDLK_0);
    }
    for (const KeyCode &entry : named_keys) {
        if (entry.key == key) {
            return entry.code;
        }
    }
    // A letter of another alphabet, or a character of another layout.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return 'A' + (scancode - SDL_SCANCODE_A);
    }
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return '1' + (scancode - SDL_SCANCODE_1);
    }
    if (scancode == SDL_SCANCODE_0) {
        return '0';
    }
    for (const ScanCode &entry : placed_keys) {
        if (entry.scancode == scancode) {
            return entry.code;
        }
    }
    return 0;
}

KeyPress key_press(const SDL_KeyboardEvent *key) {
    KeyPress press;
    press.code = virtual_key(key->keysym.sym, key->keysym.scancode);
    press.scan_code = static_cast<int>(key->keysym.scancode) & 0xff;
    press.alt_held = (key->keysym.mod & KMOD_ALT) != 0;
    press.repeat = key->repeat != 0;
    return press;
}

LPARAM key_lparam(const SDL_KeyboardEvent *key) {
    return key_press_lparam(key_press(key));
}
