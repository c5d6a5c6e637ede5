// Reading a host's command line against its table of options.
#include "hosts/common/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

static const CommandLineOption help_option = {"--help", 'h', NULL, "show this help and exit", NULL};
static const CommandLineOption version_option = {"--version", 'V', NULL,
                                                 "show the version and exit", NULL};

// The row an argument names, NULL for none. A long name may carry its value
// after '=': *attached then points at it.
static const CommandLineOption *find_option(const CommandLine &line, const char *argument,
                                            const char **attached) {
    *attached = NULL;
    const CommandLineOption *built_in[2] = {&help_option, &version_option};
    for (int i = -2; i < line.option_count; ++i) {
        const CommandLineOption *row = i < 0 ? built_in[i + 2] : &line.options[i];
        if (argument[0] == '-' && argument[1] != '\0' && argument[1] != '-' &&
            argument[2] == '\0') {
            if (row->short_name != 0 && argument[1] == row->short_name) {
                return row;
            }
            continue;
        }
        const size_t length = std::strlen(row->name);
        if (std::strncmp(argument, row->name, length) == 0) {
            if (argument[length] == '\0') {
                return row;
            }
            if (argument[length] == '=') {
                *attached = argument + length + 1;
                return row;
            }
        }
    }
    return NULL;
}

CommandLineReading read_command_line(const CommandLine &line, int argc, char **argv) {
    CommandLineReading reading = {COMMAND_LINE_RUN, ""};
    int help = 0;
    int version = 0;
    int options_ended = 0;
    for (int i = 1; i < argc; ++i) {
        const char *argument = argv[i];
        if (!options_ended && std::strcmp(argument, "--") == 0) {
            options_ended = 1;
            continue;
        }
        if (options_ended || argument[0] != '-' || argument[1] == '\0') {
            reading.answer = COMMAND_LINE_REFUSED;
            reading.problem = std::string("unexpected argument '") + argument + "'";
            return reading;
        }
        const char *value = NULL;
        const CommandLineOption *row = find_option(line, argument, &value);
        if (row == NULL) {
            reading.answer = COMMAND_LINE_REFUSED;
            reading.problem = std::string("unknown option '") + argument + "'";
            return reading;
        }
        if (row->value_name == NULL && value != NULL) {
            reading.answer = COMMAND_LINE_REFUSED;
            reading.problem = std::string(row->name) + " takes no value";
            return reading;
        }
        if (row->value_name != NULL && value == NULL) {
            if (i + 1 >= argc) {
                reading.answer = COMMAND_LINE_REFUSED;
                reading.problem = std::string(row->name) + " needs a value, " + row->value_name;
                return reading;
            }
            value = argv[++i];
        }
        if (row == &help_option) {
            help = 1;
        } else if (row == &version_option) {
            version = 1;
        } else {
            const char *wrong = row->take(value, line.context);
            if (wrong != NULL) {
                reading.answer = COMMAND_LINE_REFUSED;
                reading.problem = std::string(row->name) +
                                  (value != NULL ? std::string(" '") + value + "'" : "") + ": " +
                                  wrong;
                return reading;
            }
        }
    }
    if (help) {
        reading.answer = COMMAND_LINE_HELP;
    } else if (version) {
        reading.answer = COMMAND_LINE_VERSION;
    }
    return reading;
}

static std::string option_label(const CommandLineOption &row) {
    std::string label = "  ";
    if (row.short_name != 0) {
        label += std::string("-") + row.short_name + ", ";
    }
    label += row.name;
    if (row.value_name != NULL) {
        label += std::string(" ") + row.value_name;
    }
    return label;
}

std::string command_line_usage(const CommandLine &line) {
    std::string usage = std::string("usage: ") + line.program + " " + line.synopsis + "\n" +
                        line.description + "\n\n";
    // The host's options, then --help and --version, their texts in a column.
    const int count = line.option_count + 2;
    const CommandLineOption *built_in[2] = {&help_option, &version_option};
    size_t width = 0;
    for (int i = 0; i < count; ++i) {
        const CommandLineOption &row =
            i < line.option_count ? line.options[i] : *built_in[i - line.option_count];
        width = option_label(row).size() > width ? option_label(row).size() : width;
    }
    for (int i = 0; i < count; ++i) {
        const CommandLineOption &row =
            i < line.option_count ? line.options[i] : *built_in[i - line.option_count];
        const std::string label = option_label(row);
        usage += label + std::string(width + 2 - label.size(), ' ') + row.help + "\n";
    }
    return usage;
}

// The answer is only given once it is out: a failed write is status 2.
static int answered(const CommandLine &line) {
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "%s: cannot write standard output: %s\n", line.program,
                     std::strerror(errno != 0 ? errno : EIO));
        return 2;
    }
    return 0;
}

int answer_command_line(const CommandLine &line, int argc, char **argv) {
    const CommandLineReading reading = read_command_line(line, argc, argv);
    switch (reading.answer) {
    case COMMAND_LINE_HELP:
        std::fputs(command_line_usage(line).c_str(), stdout);
        return answered(line);
    case COMMAND_LINE_VERSION:
        std::printf("%s %s\n", line.program, line.version);
        return answered(line);
    case COMMAND_LINE_REFUSED:
        std::fprintf(stderr, "%s: %s; '%s --help' shows the usage\n", line.program,
                     reading.problem.c_str(), line.program);
        return 2;
    case COMMAND_LINE_RUN:
        break;
    }
    return -1;
}
