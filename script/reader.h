// Script lines read from a file a byte at a time into a bounded buffer, so a
// script of any length or shape is read in bounded memory, and a line that
// never ends is refused once it passes the bound.
#pragma once

#include "script/command.h"

#include <cstdio>

struct ScriptReader {
    std::FILE *file;
    const ScriptTable *table; // the verbs the lines may use
    long long line_number;    // of the last line read
    std::string line;         // its bytes, at most script_line_capacity + 1
};

ScriptReader script_reader(std::FILE *file, const ScriptTable *table);

// Reads up to the next command. Returns 1 with *command set, 0 at the end of
// the file, or -1 with *error (a malformed line, or a failed read).
int read_script_command(ScriptReader *reader, ScriptCommand *command, ScriptError *error);
