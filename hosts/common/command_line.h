// The command line of a host program, read against a table of its options:
// adding an option is one row and the function that takes it. --help (-h)
// and --version (-V) come with every table.
#pragma once

#include <string>

struct CommandLineOption {
    const char *name;       // "--seed"
    char short_name;        // 's' for -s, or 0
    const char *value_name; // "N" for an option with a value, NULL for a switch
    const char *help;       // its line in the usage
    // Takes the option: value is NULL for a switch. Returns NULL when taken,
    // else what is wrong with the value ("a whole number 0 .. 4294967295").
    const char *(*take)(const char *value, void *context);
};

struct CommandLine {
    const char *program;     // "zephyrquill-headless"
    const char *version;     // "1.0.0"
    const char *synopsis;    // after the program's name in the usage
    const char *description; // the usage's second line
    const CommandLineOption *options;
    int option_count;
    void *context; // handed to every take()
};

enum CommandLineAnswer {
    COMMAND_LINE_RUN,     // every option taken: the program runs
    COMMAND_LINE_HELP,    // --help
    COMMAND_LINE_VERSION, // --version
    COMMAND_LINE_REFUSED, // problem says why
};

struct CommandLineReading {
    CommandLineAnswer answer;
    std::string problem; // "unknown option '--sed'", for COMMAND_LINE_REFUSED
};

// The whole line is read first: a problem anywhere refuses it, even after
// --help or --version. Options take their value as the next argument or
// after '=' (--seed=7); "--" ends the options. No host takes other arguments.
CommandLineReading read_command_line(const CommandLine &line, int argc, char **argv);

// "usage: PROGRAM SYNOPSIS", the description and a line for every option.
std::string command_line_usage(const CommandLine &line);

// For the programs of a terminal: reads the line and answers it. Returns -1
// when the program runs; else the usage or the version is on standard output
// (status 0), or one line naming the problem and how to get help is on
// standard error (status 2), and the program exits with the status returned.
int answer_command_line(const CommandLine &line, int argc, char **argv);

// What the usage says of a program before its options.
struct ProgramUsage {
    const char *program;
    const char *version;
    const char *synopsis;
    const char *description;
};

// answer_command_line for a program's own table of options.
template <int N>
int answer_command_line(const ProgramUsage &usage, const CommandLineOption (&options)[N],
                        void *context, int argc, char **argv) {
    const CommandLine line = {
        usage.program, usage.version, usage.synopsis, usage.description, options, N, context};
    return answer_command_line(line, argc, argv);
}

// The take of an option whose value is kept as it stands ("--out FILE"), in
// the member `field` of the options the context points at.
template <typename Options, const char *Options::*field>
const char *take_value(const char *value, void *context) {
    static_cast<Options *>(context)->*field = value;
    return nullptr;
}
