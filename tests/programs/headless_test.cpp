// End to end: the headless program run with scripts.
#include "tests/programs/png_samples.h"
#include "tests/programs/run_program.h"

#include "view/view.h"
#include "zq_version.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Manual mode at the home view: switch the autopilot off, ask for it again
// (no tick), and reset; the reset's tick consumes the request before moving.
static const std::string manual_home = "key Space\nrclick 0 0\nkey Esc\n";

static std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

static std::string json_rect(ViewRect r) {
    char text[200];
    std::snprintf(text, sizeof text, "[%.9g,%.9g,%.9g,%.9g]", static_cast<double>(r.right),
                  static_cast<double>(r.left), static_cast<double>(r.top),
                  static_cast<double>(r.bottom));
    return text;
}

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

// A picture whose write fails midway (here at the file size limit) leaves the
// file as it was and no partial or temporary file beside it; a write that
// succeeds replaces it.
TEST(Headless, AFailedPictureWriteLeavesNothingHalfWritten) {
    const std::string folder = folder_with_old_file("dumps", "s.ppm");
    const ProgramRun failed = run_headless_in_shell("trap '' XFSZ; ulimit -f 64", "",
                                                    "state\nsurface " + folder + "/s.ppm\nstate\n");
    EXPECT_EQ(failed.status, 2);
    EXPECT_NE(failed.err.find("line 2: surface: cannot write"), std::string::npos) << failed.err;
    EXPECT_EQ(lines_of(failed.out).size(), 1u);
    EXPECT_EQ(read_file(folder + "/s.ppm"), "old");
    EXPECT_EQ(listing(folder), "s.ppm\n");

    const ProgramRun written = run_headless("surface " + folder + "/s.ppm\n");
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(read_file(folder + "/s.ppm").size(), 15 + 3 * 320 * 240u);
    EXPECT_EQ(listing(folder), "s.ppm\n");
}

TEST(Headless, QuitCloseAndTheEndOfTheScriptEndTheRunWithStatusZero) {
    for (const char *script : {"key Q\nstate\nbogus\n", "close\nstate\nbogus\n", "", "timer 3\n"}) {
        const ProgramRun run = run_headless(script);
        EXPECT_EQ(run.status, 0) << script << run.err;
        EXPECT_EQ(run.out, "") << script;
        EXPECT_EQ(run.err, "") << script;
    }
}

TEST(Headless, CoordinatesBoxAtTheHomeViewShowsTheFiveLinesInOrder) {
    // A pan and its way back leave view == prev_view, so the ticks reset the target home.
    const ProgramRun run =
        run_headless(manual_home + "key Right\nkey Left\nstate\nkey D\nstate\n", 11);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = lines_of(run.out);
    ASSERT_EQ(lines.size(), 8u) << run.out;
    EXPECT_EQ(lines[0], lines[7]); // D runs no tick
    const std::vector<std::string> box(lines.begin() + 1, lines.begin() + 7);
    const std::vector<std::string> expected = {
        "MessageBoxA Coordinates",
        "|x (-5.000000 to 5.000000); y (-4.000000 to 4.000000)",
        "|center: (0.000000,0.000000); width: 10.000000",
        "|",
        "|target x: (-5.000000 to 5.000000) y: (-4.000000 to4.000000)",
        "|center: (0.000000,0.000000); width: 10.000000",
    };
    EXPECT_EQ(box, expected);
}

TEST(Headless, ClickInAResizedWindowRecentersOnTheStretchedPixel) {
    const ProgramRun run = run_headless(manual_home + "size 640 480\nlclick 320 120\nstate\n", 5);
    ASSERT_EQ(run.status, 0) << run.err;
    view = home_view;
    autopilot_on = 0;
    frame_width = 320;
    frame_height = 240;
    recenter_at(160.0, 180.0);
    EXPECT_EQ(run.out.rfind("state {\"view\":" + json_rect(view) + ",", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("\"autopilot_on\":0,"), std::string::npos);
    EXPECT_NE(run.out.find("\"window_width\":640,\"window_height\":480}"), std::string::npos);
}

static std::vector<int> pgm_values(const std::string &file) {
    const std::string header = "P5\n320 240\n65535\n";
    std::vector<int> values;
    if (file.compare(0, header.size(), header) != 0 ||
        file.size() != header.size() + 2 * 320 * 240) {
        return values;
    }
    for (size_t i = header.size(); i < file.size(); i += 2) {
        values.push_back(static_cast<unsigned char>(file[i]) << 8 |
                         static_cast<unsigned char>(file[i + 1]));
    }
    return values;
}

TEST(Headless, DumpsTheSurfaceAndBothCountFrames) {
    const std::string surface = scratch_path("s.ppm");
    const std::string counts = scratch_path("c.pgm");
    const std::string julia = scratch_path("j.pgm");
    const ProgramRun run = run_headless(manual_home + "surface " + surface + "\ncounts " + counts +
                                        "\nkey F\njulia " + julia + "\n");
    ASSERT_EQ(run.status, 0) << run.err;

    const std::string ppm = read_file(surface);
    const std::string ppm_header = "P6\n320 240\n255\n";
    ASSERT_EQ(ppm.size(), ppm_header.size() + 3 * 320 * 240);
    EXPECT_EQ(ppm.compare(0, ppm_header.size(), ppm_header), 0);
    EXPECT_NE(ppm.find_first_not_of(ppm[ppm_header.size()], ppm_header.size()), std::string::npos);

    const std::vector<int> mandel = pgm_values(read_file(counts));
    ASSERT_EQ(mandel.size(), 320u * 240u);
    int outside = 0;
    for (int e : mandel) {
        ASSERT_TRUE(e >= 1 && e <= 256) << e;
        outside += e < 256;
    }
    EXPECT_GT(outside, 0);
    const std::vector<int> julia_values = pgm_values(read_file(julia));
    ASSERT_EQ(julia_values.size(), 320u * 240u);
    for (int e : julia_values) {
        ASSERT_TRUE(e >= 8 && e <= 2048 && e % 8 == 0) << e;
    }
}

// A name ending in .png (any case) gives a PNG of the same picture as the
// PPM or PGM: 8-bit RGB for the surface, 16-bit grey for the counts.
TEST(Headless, PngDumpsHoldTheSamePicturesAsThePortableOnes) {
    struct Dump {
        const char *command;
        const char *portable;
        const char *png;
        size_t header;
        int bit_depth;
        int color_type;
    };
    const Dump dumps[] = {
        {"surface", "s.ppm", "s.png", 15, 8, PNG_COLOR_TYPE_RGB},
        {"counts", "c.pgm", "c.PNG", 17, 16, PNG_COLOR_TYPE_GRAY},
        {"julia", "j.pgm", "j.png", 17, 16, PNG_COLOR_TYPE_GRAY},
    };
    std::string script = manual_home + "key F\nkey C\n";
    for (const Dump &dump : dumps) {
        script += std::string(dump.command) + " " + scratch_path(dump.portable) + "\n";
        script += std::string(dump.command) + " " + scratch_path(dump.png) + "\n";
    }
    const ProgramRun run = run_headless(script, 4);
    ASSERT_EQ(run.status, 0) << run.err;
    for (const Dump &dump : dumps) {
        const std::string portable = read_file(scratch_path(dump.portable));
        ASSERT_GT(portable.size(), dump.header) << dump.command;
        EXPECT_TRUE(png_samples(scratch_path(dump.png), dump.bit_depth, dump.color_type) ==
                    portable.substr(dump.header))
            << dump.command;
    }
}

// A PNG write that fails midway (at the file size limit) leaves the old file
// and nothing beside it.
TEST(Headless, AFailedPngWriteLeavesTheOldFile) {
    const std::string folder = folder_with_old_file("png-dumps", "c.png");
    const ProgramRun failed =
        run_headless_in_shell("trap '' XFSZ; ulimit -f 1", "", "counts " + folder + "/c.png\n");
    EXPECT_EQ(failed.status, 2);
    EXPECT_NE(failed.err.find("line 1: counts: cannot write"), std::string::npos) << failed.err;
    EXPECT_EQ(read_file(folder + "/c.png"), "old");
    EXPECT_EQ(listing(folder), "c.png\n");
}

TEST(Headless, NonFiniteCoordinatesPrintAsStrings) {
    // Zooming out by 1.2 each time passes the float range after about 470 presses.
    std::string script = manual_home;
    for (int i = 0; i < 480; ++i) {
        script += "key X\n";
    }
    const ProgramRun run = run_headless(script + "state\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.find("\"inf\"") != std::string::npos ||
                run.out.find("\"nan\"") != std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("inf,"), std::string::npos); // never a bare number
}

// A failed write to standard output ends the run at once with status 2 and
// one message; a run that prints nothing has nothing to fail.
TEST(Headless, AFailedWriteToStandardOutputIsAnError) {
    const std::string folder = fresh_folder("full-output");
    const struct {
        const char *arguments;
        const char *script;
        int status;
    } cases[] = {
        {"", "state\nsurface after.ppm\n", 2},
        {"", "key D\nsurface after.ppm\n", 2},
        {"--version", "", 2},
        {"--help", "", 2},
        {"", "timer 3\n", 0},
    };
    for (const auto &c : cases) {
        const std::string command =
            "cd '" + folder + "' && '" + ZQ_HEADLESS_PROGRAM + "' " + c.arguments + " > /dev/full";
        const ProgramRun run = run_program("/bin/sh", "-c \"" + command + "\"", c.script);
        EXPECT_EQ(run.status, c.status) << c.arguments << c.script;
        EXPECT_EQ(
            run.err,
            c.status == 0
                ? ""
                : "zephyrquill-headless: cannot write standard output: No space left on device\n")
            << c.script;
        EXPECT_EQ(listing(folder), "") << c.script;
    }
}

// Both programs read their command lines as programs on Linux do, the
// desktop one without opening a window (no display is needed to answer).
TEST(Programs, CommandLineAnswersHelpVersionAndProblems) {
    const char *const programs[] = {"zephyrquill-headless", "zephyrquill"};
    const struct {
        const char *arguments;
        int status;
        const char *problem; // the one line on standard error, after "NAME: "
    } cases[] = {
        {"--version", 0, NULL},
        {"-V", 0, NULL},
        {"--help", 0, NULL},
        {"-h", 0, NULL},
        {"--versio", 2, "unknown option '--versio'"},
        {"--version foo", 2, "unexpected argument 'foo'"},
        {"-h -x", 2, "unknown option '-x'"},
        {"--seed", 2, "--seed needs a value, N"},
        {"--seed 4294967296 -V", 2,
         "--seed '4294967296': the seed is a whole number 0 .. 4294967295"},
        {"--seed=12 --seed 7 -V", 0, NULL},
    };
    for (const char *name : programs) {
        const std::string path =
            std::string(name) == "zephyrquill" ? ZQ_DESKTOP_PROGRAM : ZQ_HEADLESS_PROGRAM;
        for (const auto &c : cases) {
            const std::string what = std::string(name) + " " + c.arguments;
            const ProgramRun run =
                run_program(path, c.arguments, "", "-u DISPLAY -u WAYLAND_DISPLAY");
            EXPECT_EQ(run.status, c.status) << what << "\n" << run.err;
            if (c.problem != NULL) {
                EXPECT_EQ(run.out, "") << what;
                EXPECT_EQ(run.err, std::string(name) + ": " + c.problem + "; '" + name +
                                       " --help' shows the usage\n")
                    << what;
            } else if (std::string(c.arguments).find('h') != std::string::npos) {
                EXPECT_EQ(run.out.rfind(std::string("usage: ") + name + " [OPTION]...", 0), 0u)
                    << what << "\n"
                    << run.out;
                EXPECT_NE(run.out.find("--seed N"), std::string::npos) << what;
                EXPECT_EQ(run.err, "") << what;
            } else {
                EXPECT_EQ(run.out, std::string(name) + " " + ZQ_VERSION + "\n") << what;
                EXPECT_EQ(run.err, "") << what;
            }
        }
    }
}

// Its own message comes first: nothing of the libraries' before it (with
// XDG_RUNTIME_DIR unset, libwayland used to complain when SDL tried it).
// An empty SDL_VIDEODRIVER names no driver: the search is the same.
TEST(Desktop, WithoutADisplayItSaysSoAndFails) {
    for (const char *runtime : {"-u XDG_RUNTIME_DIR", "XDG_RUNTIME_DIR=",
                                "-u XDG_RUNTIME_DIR SDL_VIDEODRIVER=", "SDL_VIDEODRIVER="}) {
        const ProgramRun run = run_program(ZQ_DESKTOP_PROGRAM, "", "",
                                           std::string("-u DISPLAY -u WAYLAND_DISPLAY ") + runtime);
        EXPECT_EQ(run.status, 1) << runtime;
        EXPECT_EQ(run.err.rfind("zephyrquill: no display to open the window on (", 0), 0u)
            << runtime << "\n"
            << run.err;
    }
}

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
