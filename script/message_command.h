// The script command that gives a message the window procedure received, for
// the recordings of a session (the desktop's --record, the page's Share).
#pragma once

#include "script/command.h"

#include <windows.h>

// Sets *command to the command that sends the message and returns 1; returns
// 0 for a message a script does not send (paints, and what no host sends).
// A size message gives the window's outer size, as the program stores it.
int message_command(const MSG *msg, ScriptCommand *command);
