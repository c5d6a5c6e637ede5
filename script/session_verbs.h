// The verbs of a session: each sends the program a message through the
// layer (or, `time`, fixes the calendar time its view initialisations see),
// and a recording is written in them.
//
//   timer [N]    N timer messages (1 without N)
//   key K        WM_KEYDOWN with the virtual-key code K
//   syskey K     WM_SYSKEYDOWN with the code K (a key with Alt held, or F10)
//   lclick X Y   WM_LBUTTONDOWN at client position X, Y
//   rclick X Y   WM_RBUTTONDOWN
//   size W H     the window's outer size becomes W x H (WM_SIZE)
//   close        WM_CLOSE
//   time N       the view initialisations from here on see calendar time N
#pragma once

#include "script/command.h"

extern const ScriptVerb timer_verb;
extern const ScriptVerb key_verb;
extern const ScriptVerb syskey_verb;
extern const ScriptVerb lclick_verb;
extern const ScriptVerb rclick_verb;
extern const ScriptVerb size_verb;
extern const ScriptVerb close_verb;
extern const ScriptVerb time_verb;

// All of them, for a program's table.
void add_session_verbs(ScriptTable *table);

// A command of one of them: a verb with up to two numbers.
ScriptCommand session_command(const ScriptVerb &verb, long long first = 0, long long second = 0);
