// A host's command line read against its table of options: what runs, what
// answers, and the one line that names a problem.
#include "hosts/common/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A table like a host's: a switch and an option with a value, whose
// takers write down what they were given.
static std::vector<std::string> taken;

static const char *take_flag(const char *value, void *) {
    taken.push_back(value == NULL ? "--sharp" : std::string("--sharp=") + value);
    return NULL;
}

static const char *take_count(const char *value, void *) {
    const std::string text = value;
    if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != text.npos ||
        std::stoi(text) < 1 || std::stoi(text) > 64) {
        return "a whole number 1 .. 64";
    }
    taken.push_back(std::string("--threads ") + value);
    return NULL;
}

static const CommandLineOption table[] = {
    {"--sharp", 0, NULL, "draw sharply", take_flag},
    {"--threads", 't', "N", "use N threads", take_count},
};

static CommandLineReading read(const std::vector<std::string> &arguments) {
    std::vector<std::string> words = {"program"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    for (std::string &word : words) {
        argv.push_back(&word[0]);
    }
    CommandLine line = {};
    line.program = "program";
    line.version = "9.9.9";
    line.synopsis = "[OPTION]...";
    line.description = "Does what programs do.";
    line.options = table;
    line.option_count = 2;
    taken.clear();
    return read_command_line(line, static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLine, ReadsEveryFormOfTheTable) {
    const struct {
        std::vector<std::string> arguments;
        CommandLineAnswer answer;
        std::vector<std::string> taken; // in order, for a line that runs
        std::string problem;
    } cases[] = {
        {{}, COMMAND_LINE_RUN, {}, ""},
        {{"--sharp", "--threads", "4"}, COMMAND_LINE_RUN, {"--sharp", "--threads 4"}, ""},
        {{"--threads=4"}, COMMAND_LINE_RUN, {"--threads 4"}, ""},
        {{"-t", "2", "--threads", "3"}, COMMAND_LINE_RUN, {"--threads 2", "--threads 3"}, ""},
        {{"--threads", "--sharp"},
         COMMAND_LINE_REFUSED,
         {},
         "--threads '--sharp': "
         "a whole number 1 .. 64"},
        {{"--help"}, COMMAND_LINE_HELP, {}, ""},
        {{"-h"}, COMMAND_LINE_HELP, {}, ""},
        {{"--version"}, COMMAND_LINE_VERSION, {}, ""},
        {{"-V"}, COMMAND_LINE_VERSION, {}, ""},
        {{"-V", "-h"}, COMMAND_LINE_HELP, {}, ""},
        // A problem anywhere refuses the line, --help or --version or not.
        {{"--version", "foo"}, COMMAND_LINE_REFUSED, {}, "unexpected argument 'foo'"},
        {{"-h", "--sharpen"}, COMMAND_LINE_REFUSED, {}, "unknown option '--sharpen'"},
        {{"--sharp", "-x"}, COMMAND_LINE_REFUSED, {}, "unknown option '-x'"},
        {{"-"}, COMMAND_LINE_REFUSED, {}, "unexpected argument '-'"},
        {{"--", "--sharp"}, COMMAND_LINE_REFUSED, {}, "unexpected argument '--sharp'"},
        {{"--"}, COMMAND_LINE_RUN, {}, ""},
        {{"--threads"}, COMMAND_LINE_REFUSED, {}, "--threads needs a value, N"},
        {{"--threads", "0"}, COMMAND_LINE_REFUSED, {}, "--threads '0': a whole number 1 .. 64"},
        {{"--sharp=yes"}, COMMAND_LINE_REFUSED, {}, "--sharp takes no value"},
        {{"--help=me"}, COMMAND_LINE_REFUSED, {}, "--help takes no value"},
        {{"--sharpX"}, COMMAND_LINE_REFUSED, {}, "unknown option '--sharpX'"},
        {{"-th"}, COMMAND_LINE_REFUSED, {}, "unknown option '-th'"},
    };
    for (const auto &c : cases) {
        std::string line;
        for (const std::string &argument : c.arguments) {
            line += " " + argument;
        }
        const CommandLineReading reading = read(c.arguments);
        EXPECT_EQ(reading.answer, c.answer) << line;
        EXPECT_EQ(reading.problem, c.problem) << line;
        if (c.answer == COMMAND_LINE_RUN) {
            EXPECT_EQ(taken, c.taken) << line;
        }
    }
}

TEST(CommandLine, UsageListsEveryOptionInAColumn) {
    CommandLine line = {};
    line.program = "program";
    line.synopsis = "[OPTION]... < SCRIPT";
    line.description = "Does what programs do.";
    line.options = table;
    line.option_count = 2;
    EXPECT_EQ(command_line_usage(line), "usage: program [OPTION]... < SCRIPT\n"
                                        "Does what programs do.\n"
                                        "\n"
                                        "  --sharp          draw sharply\n"
                                        "  -t, --threads N  use N threads\n"
                                        "  -h, --help       show this help and exit\n"
                                        "  -V, --version    show the version and exit\n");
}
