// The script language: one command a line, a verb and its arguments. A verb
// is one row of a table (its name, the kinds of its arguments, its handler);
// each program gives the table of the verbs it plays (the session's verbs in
// session_verbs.h, the pictures' in picture_verbs.h, or its own), so a line
// is parsed against a table and formatted back into it. The player
// (player.h) runs a command's handler, and the reader (reader.h) takes lines
// from a file. Scripts drive the headless program, and a recorded session is
// a script. Nothing here knows a program.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The longest line, its newline not counted.
constexpr size_t script_line_capacity = 4096;
// The most arguments a verb takes.
constexpr int script_argument_capacity = 4;

enum class ScriptArgumentKind {
    number,  // a whole number least .. most in decimal digits, so no sign
    key,     // a key name (key_names.h), or a code 0 .. 255 in decimal digits
    decimal, // a decimal number of any length, kept as written: -1.25, 1e157
    text,    // the word as it stands: a file name
};

struct ScriptParameter {
    const char *name; // as the usage shows it: "N", "X", "FILE"
    ScriptArgumentKind kind;
    long long least; // a number's bounds
    long long most;
    // A number that may be left out (the last parameter only) reads as
    // `absent`, and is left out again when it is that.
    int optional;
    long long absent;
};

struct ScriptArgument {
    long long number; // number and key
    std::string text; // decimal and text
};

struct ScriptPlayer;
struct ScriptCommand;

// Plays a command: returns 1 when it posted or sent the program a message, 0
// when it did not, or -1 with *what saying why it could not run.
typedef int (*ScriptHandler)(ScriptPlayer *player, const ScriptCommand &command, std::string *what);

struct ScriptVerb {
    const char *name;
    // What the errors of its arguments call it ("click" for both clicks);
    // null for its name.
    const char *label;
    int parameter_count;
    ScriptParameter parameters[script_argument_capacity];
    ScriptHandler play;
};

// The verbs a program plays, looked up in order.
typedef std::vector<const ScriptVerb *> ScriptTable;

struct ScriptCommand {
    const ScriptVerb *verb;
    ScriptArgument arguments[script_argument_capacity];
};

bool operator==(const ScriptCommand &a, const ScriptCommand &b);

// What is wrong with a line, and which line it is (counted from 1).
struct ScriptError {
    long long line;
    std::string what;
};

// Parses one line, without its newline, against the table. Returns 1 with
// *command set, 0 for a blank or comment line (first character other than
// blanks '#'), or -1 with *what saying what is wrong. Blanks are space, tab
// and CR; any other control byte, and a line over script_line_capacity
// bytes, make it malformed.
int parse_script_line(const ScriptTable &table, const std::string &line, ScriptCommand *command,
                      std::string *what);

// Parses a whole text, lines ended by '\n' (the last one needs none). Returns
// 1 with every command in order, or 0 with the first malformed line.
int parse_script_text(const ScriptTable &table, const std::string &text,
                      std::vector<ScriptCommand> *commands, ScriptError *error);

// The line that parses back to the command: its canonical spelling (single
// spaces, an optional number left out when it is the one it stands for, keys
// by name where they have one).
std::string format_script_command(const ScriptCommand &command);

// A word of a line as the error messages quote it: cut short when long,
// bytes outside printable ASCII as \xHH.
std::string quote_script_word(const std::string &word);
