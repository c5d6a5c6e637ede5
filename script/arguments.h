// One argument of a command: read from its word by its parameter's kind, and
// written back as the word that reads to it.
#pragma once

#include "script/command.h"

// Reads the word. Returns 1 with *argument set, or 0 with *error naming the
// command by label ("click: X must be ...").
int read_script_argument(const ScriptParameter &parameter, const char *label,
                         const std::string &word, ScriptArgument *argument, std::string *error);

// The word of the argument.
std::string script_argument_word(const ScriptParameter &parameter, const ScriptArgument &argument);

// Text as printf formats it, for the error messages.
std::string printed(const char *format, ...) __attribute__((format(printf, 1, 2)));
