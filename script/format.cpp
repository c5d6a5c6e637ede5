// Formatting a command: the one spelling of each command that the parser
// reads back to it.
#include "script/command.h"

#include "script/arguments.h"

std::string format_script_command(const ScriptCommand &command) {
    const ScriptVerb &verb = *command.verb;
    std::string line = verb.name;
    for (int i = 0; i < verb.parameter_count; ++i) {
        const ScriptParameter &parameter = verb.parameters[i];
        const ScriptArgument &argument = command.arguments[i];
        if (parameter.optional && argument.number == parameter.absent) {
            break;
        }
        line += " " + script_argument_word(parameter, argument);
    }
    return line;
}
