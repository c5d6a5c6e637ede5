// The script language: one command a line. A command is parsed from its line
// and formatted back into it; the player (player.h) posts its messages and the
// reader (reader.h) takes lines from a file. Scripts drive the headless
// program, and a recorded session is a script.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The longest line, its newline not counted.
constexpr size_t script_line_capacity = 4096;

enum class ScriptVerb {
    timer,   // timer [N]: N timer messages (1 without N)
    key,     // key K: WM_KEYDOWN with the virtual-key code K
    lclick,  // lclick X Y: WM_LBUTTONDOWN at client position X, Y
    rclick,  // rclick X Y: WM_RBUTTONDOWN
    size,    // size W H: the window's outer size becomes W x H (WM_SIZE)
    close,   // close: WM_CLOSE
    state,   // state: the view state as one JSON line
    surface, // surface FILE: the display surface as a picture
    counts,  // counts FILE: the Mandelbrot frame's counts
    julia,   // julia FILE: the Julia frame's counts
    poster,  // poster W H FILE: the large picture of the frame on show, W x H
    syskey,  // syskey K: WM_SYSKEYDOWN with the code K (a key with Alt held, or F10)
    time,    // time N: the view initialisations from here on see calendar time N
};

struct ScriptCommand {
    ScriptVerb verb;
    // timer: N; key, syskey: the code; clicks: X, Y; size and poster: W, H; time: N.
    long long numbers[2];
    // The picture commands' file name.
    std::string file;
};

bool operator==(const ScriptCommand &a, const ScriptCommand &b);

// What is wrong with a line, and which line it is (counted from 1).
struct ScriptError {
    long long line;
    std::string what;
};

// Parses one line, without its newline. Returns 1 with *command set, 0 for a
// blank or comment line (first character other than blanks '#'), or -1 with
// *what saying what is wrong. Blanks are space, tab and CR; any other control
// byte, and a line over script_line_capacity bytes, make it malformed.
int parse_script_line(const std::string &line, ScriptCommand *command, std::string *what);

// Parses a whole text, lines ended by '\n' (the last one needs none). Returns
// 1 with every command in order, or 0 with the first malformed line.
int parse_script_text(const std::string &text, std::vector<ScriptCommand> *commands,
                      ScriptError *error);

// The line that parses back to the command: its canonical spelling (single
// spaces, `timer` for one message, keys by name where they have one).
std::string format_script_command(const ScriptCommand &command);

// A word of a line as the error messages quote it: cut short when long,
// bytes outside printable ASCII as \xHH.
std::string quote_script_word(const std::string &word);

// The command's name: "timer", "key" ...
const char *script_verb_name(ScriptVerb verb);

// Whether the command sends the program a message (timer lines count).
int script_command_sends_message(const ScriptCommand &command);
