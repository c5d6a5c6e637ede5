// Playing a script: its commands become the program's messages, posted to
// the window through the layer; the commands that send nothing are the
// host's to run.
#pragma once

#include "script/command.h"

// What the host does for the player.
struct ScriptStage {
    // Gives the window the outer size W x H; the player then sends WM_SIZE.
    void (*set_window_size)(int width, int height);
    // Runs a command that sends no message (state, the pictures). Returns an
    // empty string, or what went wrong.
    std::string (*run_output)(const ScriptCommand &command);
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
// tick timer is armed, after the queue and any pending paint. Nothing runs
// between them that could arm a stopped timer again, so once it is stopped
// the rest of the line's messages are dropped at once. Returns whether it
// posted one.
int post_pending_timer(ScriptPlayer *player);
