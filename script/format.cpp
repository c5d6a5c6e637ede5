// Formatting a command: the one spelling of each command that the parser
// reads back to it.
#include "script/command.h"

#include "script/key_names.h"

// Codes without a name are written in decimal, the single digits with a
// leading zero, which a name of one character never has.
static std::string key_word(long long code) {
    const std::string name = script_key_name(static_cast<int>(code));
    if (!name.empty()) {
        return name;
    }
    return (code < 10 ? "0" : "") + std::to_string(code);
}

std::string format_script_command(const ScriptCommand &command) {
    std::string line = script_verb_name(command.verb);
    switch (command.verb) {
    case ScriptVerb::timer:
        if (command.numbers[0] != 1) {
            line += " " + std::to_string(command.numbers[0]);
        }
        break;
    case ScriptVerb::key:
    case ScriptVerb::syskey:
        line += " " + key_word(command.numbers[0]);
        break;
    case ScriptVerb::time:
        line += " " + std::to_string(command.numbers[0]);
        break;
    case ScriptVerb::lclick:
    case ScriptVerb::rclick:
    case ScriptVerb::size:
        line += " " + std::to_string(command.numbers[0]) + " " + std::to_string(command.numbers[1]);
        break;
    case ScriptVerb::surface:
    case ScriptVerb::counts:
    case ScriptVerb::julia:
        line += " " + command.file;
        break;
    case ScriptVerb::poster:
        line += " " + std::to_string(command.numbers[0]) + " " +
                std::to_string(command.numbers[1]) + " " + command.file;
        break;
    case ScriptVerb::close:
    case ScriptVerb::state:
        break;
    }
    return line;
}
