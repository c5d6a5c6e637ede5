// End to end: the programs' command lines, a standard output that cannot be
// written, and the desktop program without a display.
#include "tests/programs/run_program.h"

#include "zq_version.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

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
