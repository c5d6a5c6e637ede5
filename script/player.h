// Playing a script: each command runs its verb's handler. The session's
// verbs (session_verbs.h) post the program's messages to the window the
// stage gives, through the layer; the others are their host's to run.
#pragma once

#include "script/command.h"

#include <windows.h>

// What the player plays on, given by its host.
struct ScriptStage {
    // The window the messages go to (none before it is created).
    HWND (*window)();
    // The timer whose messages `timer` lines hand out.
    UINT_PTR timer_id;
    // Gives the window the outer size W x H; the player then sends WM_SIZE.
    void (*set_window_size)(int width, int height);
};

struct ScriptPlayer {
    ScriptStage stage;
    long long pending_timer_messages;
};

ScriptPlayer script_player(ScriptStage stage);

// Plays one command. Returns 1 when it posted or sent a message, 0 when it
// did not (a timer line leaves its messages pending), or -1 with *what when
// the host could not run it.
int play_script_command(ScriptPlayer *player, const ScriptCommand &command, std::string *what);

// A timer line hands out its messages one at a time, each only while the
// stage's timer is armed, after the queue and any pending paint. Nothing runs
// between them that could arm a stopped timer again, so once it is stopped
// the rest of the line's messages are dropped at once. Returns whether it
// posted one.
int post_pending_timer(ScriptPlayer *player);

// Where a run's commands come from: sets *command to the next one and
// returns 1, or returns 0 at the end.
typedef int (*ScriptCommandSource)(void *context, ScriptCommand *command);

// Plays on until a message has been posted or sent: a pending timer message
// first, then the source's commands. Returns 1 when one was, 0 when the
// source ended first, or -1 with *what when a command could not run.
int play_until_message(ScriptPlayer *player, ScriptCommandSource source, void *context,
                       std::string *what);
