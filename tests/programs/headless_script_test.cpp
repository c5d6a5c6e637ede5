// End to end: the headless program reading its scripts: ticks, malformed
// lines, long lines and the ends of a run.
#include "tests/programs/headless_scripts.h"
#include "tests/programs/run_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Headless, StartUpRunsTwoTicksAtTheOuterSizeAndIsReproducible) {
    const ProgramRun first = run_headless("state\n", 7);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(run_headless("state\n", 7).out, first.out);
    EXPECT_EQ(run_headless("timer 0\nstate\n", 7).out, first.out);
    EXPECT_NE(first.out.find("\"stuck_ticks\":2,"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("\"window_width\":320,\"window_height\":240}"), std::string::npos);
    EXPECT_EQ(first.out.rfind("state {\"view\":[", 0), 0u);
    // Another calendar time, another first target.
    EXPECT_NE(run_headless("state\n", 8).out, first.out);
}

TEST(Headless, TimerLinesDeliverOneTickPerMessage) {
    const std::string two = run_headless("timer 2\nstate\n", 3).out;
    EXPECT_EQ(run_headless("timer\ntimer\nstate\n", 3).out, two);
    EXPECT_NE(run_headless("timer\nstate\n", 3).out, two);
    EXPECT_NE(two.find("\"stuck_ticks\":4,"), std::string::npos) << two;
}

// Every malformed form: status 2, a message naming the line and what is wrong,
// the program's output up to the line and nothing of it or after it.
TEST(Headless, MalformedLinesStopTheRunBeforeAnythingOfThemRuns) {
    struct Bad {
        std::string line;
        const char *says;
    };
    const Bad bad_lines[] = {
        {"bogus", "unknown command \"bogus\""},
        {"Key Q", "unknown command"},
        {"key", "missing argument: \"key K\""},
        {"key Q extra", "extra argument \"extra\""},
        {"key 256", "0 .. 255, not \"256\""},
        {"key -1", "not \"-1\""},
        {"key F2", "not \"F2\""},
        {"key q", "not \"q\""},
        {"timer -1", "0 .. 1000000000, not \"-1\""},
        {"timer 1000000001", "not \"1000000001\""},
        {"timer 99999999999999999999999999", "not \"9999999999"},
        {"timer x", "not \"x\""},
        {"timer +1", "not \"+1\""},
        {"timer 1 2", "extra argument \"2\""},
        {"size 0 240", "size: W must be a whole number 1 .. 65535, not \"0\""},
        {"size 65536 1", "not \"65536\""},
        {"size 640 -480", "size: H"},
        {"size 640", "missing argument: \"size W H\""},
        {"size 1 2 3", "extra argument \"3\""},
        {"lclick 0 65536", "click: Y"},
        {"lclick 1.5 2", "click: X"},
        {"rclick 1", "missing argument"},
        {"rclick 1 2 3", "extra argument"},
        {"close now", "extra argument"},
        {"state now", "extra argument"},
        {"counts", "missing argument: \"counts FILE\""},
        {"julia a b", "extra argument \"b\""},
        {"surface /nonexistent-folder/s.ppm", "No such file or directory"},
        {"counts /", "Is a directory"},
        {"surface /dev/full", "No space left on device"},
        {std::string(4097, 'x'), "line longer than 4096 bytes"},
        {"# " + std::string(5000, '#'), "line longer than 4096 bytes"},
        {std::string("state\0", 6), "binary junk: byte 0x00 at column 6"},
        {"key \x1b[A", "binary junk: byte 0x1b"},
        {"\x01\x02\x03", "binary junk: byte 0x01"},
        {"\xff\xfe\xfd", "unknown command \"\\xff\\xfe\\xfd\""},
    };
    for (const Bad &bad : bad_lines) {
        const ProgramRun run = run_headless("state\n# comment\n\n" + bad.line + "\nstate\n");
        const std::string shown = bad.line.substr(0, 40);
        EXPECT_EQ(run.status, 2) << shown;
        EXPECT_EQ(run.err.rfind("zephyrquill-headless: line 4: ", 0), 0u)
            << shown << ": " << run.err;
        EXPECT_NE(run.err.find(bad.says), std::string::npos) << shown << ": " << run.err;
        EXPECT_EQ(lines_of(run.err).size(), 1u) << shown;
        EXPECT_EQ(lines_of(run.out).size(), 1u) << shown;
    }
}

// Lines up to the bound are read whole, and the last line needs no newline.
TEST(Headless, LinesUpToTheBoundAndALastLineWithoutNewlineRun) {
    const std::string longest_comment = "#" + std::string(4095, 'x');
    const std::string longest_state = "state" + std::string(4091, ' ');
    const ProgramRun run =
        run_headless(longest_comment + "\n" + longest_state + "\n\ttimer\t2 \r\nstate", 3);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = lines_of(run.out);
    ASSERT_EQ(lines.size(), 2u) << run.out;
    EXPECT_EQ(lines[0] + "\n", run_headless("state\n", 3).out);
    EXPECT_EQ(lines[1] + "\n", run_headless("timer 2\nstate\n", 3).out);
}

// A line that never ends is refused once it passes the bound: the program
// neither waits for its end nor keeps it.
TEST(Headless, AnEndlessLineIsRefusedWithoutReadingItWhole) {
    const ProgramRun run = run_headless_in_shell("", "yes state | tr -d '\\n'");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("line 1: line longer than 4096 bytes"), std::string::npos) << run.err;
}

TEST(Headless, QuitCloseAndTheEndOfTheScriptEndTheRunWithStatusZero) {
    for (const char *script : {"key Q\nstate\nbogus\n", "close\nstate\nbogus\n", "", "timer 3\n"}) {
        const ProgramRun run = run_headless(script);
        EXPECT_EQ(run.status, 0) << script << run.err;
        EXPECT_EQ(run.out, "") << script;
        EXPECT_EQ(run.err, "") << script;
    }
}
