// The script language on its own: every command formats to the line that
// parses back to it, and malformed text is refused with its line.
#include "script/command.h"
#include "script/picture_verbs.h"
#include "script/session_verbs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

static int play_nothing(ScriptPlayer *, const ScriptCommand &, std::string *) {
    return 0;
}

// The classic program's verbs, with the largest poster its hosts make.
static const PictureVerbs pictures = picture_verbs(
    PictureHandlers{play_nothing, play_nothing, play_nothing, play_nothing, play_nothing}, 16384);
static const ScriptTable classic = session_and_picture_verbs(pictures);

static ScriptCommand parsed(const std::string &line, const ScriptTable &table = classic) {
    ScriptCommand command{};
    std::string what;
    EXPECT_EQ(parse_script_line(table, line, &command, &what), 1) << line << ": " << what;
    return command;
}

// Canonical lines of every command, the bounds of each number included.
TEST(ScriptLanguage, FormatOfParseIsTheIdentityOnEveryCommand) {
    const char *lines[] = {
        "timer",
        "timer 0",
        "timer 2",
        "timer 1000000000",
        "key Esc",
        "key Space",
        "key Left",
        "key Up",
        "key Right",
        "key Down",
        "key Enter",
        "key F1",
        "key A",
        "key Z",
        "key 0",
        "key 9",
        "key 00",
        "key 08",
        "key 10",
        "key 255",
        "lclick 0 0",
        "lclick 65535 1",
        "rclick 12 65535",
        "size 1 1",
        "size 640 480",
        "size 65535 65535",
        "close",
        "state",
        "surface s.ppm",
        "counts c.png",
        "julia /tmp/j.pgm",
        "poster 1 1 p.ppm",
        "poster 16384 12288 /tmp/P.PNG",
        "syskey F1",
        "syskey 115",
        "syskey 121",
        "time 0",
        "time 4294967295",
    };
    for (const char *line : lines) {
        EXPECT_EQ(format_script_command(parsed(line)), line);
    }
}

// Every key code formats to a word that reads back as the same code.
TEST(ScriptLanguage, EveryKeyCodeRoundTrips) {
    for (long long code = 0; code <= 255; ++code) {
        const ScriptCommand key = session_command(key_verb, code);
        EXPECT_EQ(parsed(format_script_command(key)), key) << code;
    }
}

// Other spellings of a command read as the command and format canonically.
TEST(ScriptLanguage, OtherSpellingsFormatCanonically) {
    const struct {
        const char *line;
        const char *canonical;
    } cases[] = {
        {"timer 1", "timer"},
        {"  timer\t3 \r", "timer 3"},
        {"key 65", "key A"},
        {"key 027", "key Esc"},
        {"key 0048", "key 0"},
        {"size  01 002", "size 1 2"},
        {"lclick 0007 8", "lclick 7 8"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(format_script_command(parsed(c.line)), c.canonical) << c.line;
    }
}

TEST(ScriptLanguage, BlankAndCommentLinesHoldNoCommand) {
    for (const char *line : {"", "   \t\r", "# key Q", "  #state", "#"}) {
        ScriptCommand command{};
        std::string what;
        EXPECT_EQ(parse_script_line(classic, line, &command, &what), 0) << line;
    }
}

// A text is parsed whole or refused at its first malformed line, counted
// from 1 with blank and comment lines.
TEST(ScriptLanguage, ATextIsRefusedAtItsFirstMalformedLine) {
    std::vector<ScriptCommand> commands;
    ScriptError error{};
    ASSERT_EQ(parse_script_text(classic, "key Space\n\n# x\ntimer 3\nstate", &commands, &error), 1);
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(format_script_command(commands[1]), "timer 3");

    EXPECT_EQ(parse_script_text(classic, "state\n# x\nkey q\nbogus\n", &commands, &error), 0);
    EXPECT_EQ(error.line, 3);
    EXPECT_NE(error.what.find("not \"q\""), std::string::npos) << error.what;
    EXPECT_EQ(
        parse_script_text(classic, "state\n" + std::string(4097, ' ') + "\n", &commands, &error),
        0);
    EXPECT_EQ(error.line, 2);
    EXPECT_EQ(error.what, "line longer than 4096 bytes");
}
