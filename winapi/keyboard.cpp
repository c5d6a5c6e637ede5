// A key press as Windows reports it: the message and its lParam. (Posting
// it is the queue's, message_loop.cpp: these two stand alone.)
#include "winapi/host.h"

// With Alt held, and for F10, Windows sends system keys.
UINT key_press_message(const KeyPress &press) {
    return press.alt_held || press.code == VK_F10 ? WM_SYSKEYDOWN : WM_KEYDOWN;
}

// Bits 0-15 the repeat count, 16-23 the scan code, 29 set while Alt is held
// (as every system key with Alt has it), 30 set for an auto-repeat.
LPARAM key_press_lparam(const KeyPress &press) {
    uint32_t bits = 1 | (static_cast<uint32_t>(press.scan_code) & 0xff) << 16;
    if (press.alt_held) {
        bits |= 1u << 29;
    }
    if (press.repeat) {
        bits |= 1u << 30;
    }
    return static_cast<LPARAM>(bits);
}
