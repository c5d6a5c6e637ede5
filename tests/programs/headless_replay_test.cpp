// End to end: the headless program replaying: `time` lines and recordings
// run before the script.
#include "tests/programs/headless_scripts.h"
#include "tests/programs/run_program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// `time N` sets the calendar time of the initialisations after it; the
// first lines, while they are `time` lines, that of the start-up.
TEST(Replay, TimeLinesSetTheCalendarOfTheNextInitialisations) {
    EXPECT_EQ(run_headless("time 7\n# x\nstate\n").out, run_headless("state\n", 7).out);
    // Leading zeros, and the same range, for --seed and `time`.
    const ProgramRun zeros = run_program(ZQ_HEADLESS_PROGRAM, "--seed 00000000007", "state\n");
    EXPECT_EQ(zeros.status, 0) << zeros.err;
    EXPECT_EQ(zeros.out, run_headless("time 000000000007\nstate\n").out);
    EXPECT_EQ(run_program(ZQ_HEADLESS_PROGRAM, "--seed 004294967296", "").status, 2);
    EXPECT_EQ(run_headless("time 004294967296\n").status, 2);
    const std::string manual_reset = "key Space\ntimer 2\ntime %\nkey Esc\ntimer 3\nstate\n";
    auto with_time = [&](const char *seconds) {
        std::string script = manual_reset;
        script.replace(script.find('%'), 1, seconds);
        return run_headless(script, 3);
    };
    const ProgramRun nine = with_time("9");
    ASSERT_EQ(nine.status, 0) << nine.err;
    EXPECT_EQ(with_time("9").out, nine.out);
    EXPECT_NE(with_time("10").out, nine.out);
}

// A recording runs before the script, without a `close` that ends it; its
// errors name the file and the line, after what came before has run.
TEST(Replay, ARecordingRunsBeforeTheScriptWithoutItsFinalClose) {
    const std::string recording = scratch_path("session.rec");
    auto replay = [&](const std::string &text, const std::string &script) {
        std::FILE *file = std::fopen(recording.c_str(), "w");
        std::fputs(text.c_str(), file);
        std::fclose(file);
        return run_program(ZQ_HEADLESS_PROGRAM, "--replay '" + recording + "'", script);
    };
    const std::string expected = run_headless("timer 3\nkey Z\nkey Esc\nstate\n", 5).out;
    EXPECT_EQ(replay("time 5\ntimer 3\nkey Z\nkey Esc\nclose\n", "state\n").out, expected);
    EXPECT_EQ(replay("time 5\ntimer 3\nkey Z\nkey Esc", "state\n").out, expected);
    EXPECT_EQ(replay("time 5\ntimer 3\nclose\nkey Z\n", "state\n").out, "");
    // What follows a `close` that ends the run is never run, so never
    // checked, in a recording as on standard input.
    for (const ProgramRun &closed :
         {replay("timer 3\nclose\nbogus\n", "state\n"), run_headless("timer 3\nclose\nbogus\n")}) {
        EXPECT_EQ(closed.status, 0) << closed.err;
        EXPECT_EQ(closed.out + closed.err, "");
    }

    const ProgramRun bad = replay("time 5\nstate\nkey q\nstate\n", "state\n");
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, "zephyrquill-headless: " + recording +
                           ": line 3: key: K must be Esc, Space, Left, Up, Right, Down, Enter, "
                           "F1, A .. Z, 0 .. 9 or a code 0 .. 255, not \"q\"\n");
    EXPECT_EQ(lines_of(bad.out).size(), 1u) << bad.out;

    const ProgramRun missing =
        run_program(ZQ_HEADLESS_PROGRAM, "--replay '" + recording + ".none'", "state\n");
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(lines_of(missing.err).size(), 1u);
    EXPECT_NE(missing.err.find("cannot read the recording"), std::string::npos) << missing.err;
    EXPECT_EQ(missing.out, "");
}
