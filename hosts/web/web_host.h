// The browser host: the client area is a <canvas> on the page, input
// comes from the page's events, and the waits of the message loop and of
// the message box are awaited in the page's event loop (asyncify).
#pragma once

#include "winapi/host.h"

#include <string>

// The functions of web_library.js.
extern "C" {
// Names the window. The page has placed the canvas already; its size comes
// with the first size change.
void zq_web_create_canvas(const char *title, int width, int height);
// Shows the window's frame and starts reporting its size changes.
void zq_web_show_canvas();
// Hides the window's frame; events no longer come.
void zq_web_destroy_canvas();
// Puts width x height RGBA pixels on the canvas.
void zq_web_present(const uint32_t *pixels, int width, int height);
// Returns to the page until something is posted or timeout_ms have passed
// (no time limit when timeout_ms is negative).
void zq_web_wait(double timeout_ms);
// Wakes the wait, once the current event has been handled.
void zq_web_wake();
// Shows the modal box and returns once it has been closed.
void zq_web_message_box(const char *caption, const char *text);
// Returns to the page for the given time.
void zq_web_pause(double milliseconds);
// Says on the page that the program has ended, with its status and a
// message (empty when it ended normally).
void zq_web_ended(int status, const char *message);
// The shared session the page read from its address: a copy of its bytes
// (malloc'ed, for the caller to free) and their count in *length; NULL when
// there is none.
char *zq_web_shared_session(int *length);
}

// 1 while the modal box is open: keys and clicks go to the box.
extern int web_box_open;
// 1 with ?paused, and while a shared session is replayed: the clock stands
// still and ticks come only on request.
extern int web_paused;
// 1 with ?paused: web_paused stays 1 after a replay.
extern int web_paused_by_page;
// 1 while a shared session is replayed: the page's input waits.
extern int web_replaying;
// 1 while the page holds the timer (hidden tab, Pause, reduced motion).
extern int web_held;

// Starts taking the page's keys; stops at the end. Clicks and gestures
// come from the page's controls (web_controls.cpp).
void listen_to_page();
void stop_listening();

// Keeps the session for "Share" from the start on (web_session.cpp).
void start_session_recording();
// Takes the page's shared session for the replay, before the start-up, which
// then sees its first calendar time. Returns 0 with *problem saying why the
// page cannot replay it.
int load_shared_session(std::string *problem);

// The Windows virtual-key code of a key of the page, from the character
// it gives (KeyboardEvent.key) and its place (KeyboardEvent.code); 0 for a
// key Windows has no code for.
int virtual_key(const char *key, const char *code);
