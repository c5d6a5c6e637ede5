// zephyrquill-deep fly end to end: a recorded flight reached again for one
// thread and for eight, and bad input refused with one line, status 2 and
// no file.
#include "tests/programs/run_program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

ProgramRun deep(const std::string &arguments) {
    return run_program(ZQ_DEEP_PROGRAM, arguments, "");
}

bool exists(const std::string &path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

} // namespace

// The recording was made by this command; a change to the autopilot's
// choices or arithmetic shows here as a different place.
TEST(DeepFly, ReachesTheRecordedPlaceOnOneThreadAndOnEight) {
    for (const char *threads : {"1", "8"}) {
        const std::string out = scratch_path(std::string("flight-") + threads + ".toml");
        const ProgramRun run = deep("fly --seed 2 --steps 1500 --size 160x90 --threads " +
                                    std::string(threads) + " --out " + out);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(read_file(out), read_file(ZQ_FLIGHT_RECORDING)) << threads << " threads";
    }
}

TEST(DeepFly, RefusesBadInputWithOneLineAndNoFile) {
    const std::string out = scratch_path("refused.toml");
    const std::string fly = "fly --seed 1 --steps 5 --size 16x9 ";
    const struct {
        const char *what;
        std::string arguments;
        const char *says;
    } cases[] = {
        {"no seed", "fly --steps 5 --out " + out, "--seed"},
        {"seed not a number", "fly --seed x --steps 5 --out " + out, "--seed 'x'"},
        {"seed too large", "fly --seed 4294967296 --steps 5 --out " + out, "--seed"},
        {"neither steps nor seconds", "fly --seed 1 --out " + out, "--steps K or --seconds S"},
        {"both steps and seconds", fly + "--seconds 1 --out " + out, "one of them"},
        {"no steps", "fly --seed 1 --steps 0 --out " + out, "--steps '0'"},
        {"seconds not a number", "fly --seed 1 --seconds soon --out " + out, "--seconds"},
        {"seconds negative", "fly --seed 1 --seconds -1 --out " + out, "--seconds"},
        {"no output", fly, "--out"},
        {"output folder missing", fly + "--out " + scratch_path("no/such.toml"), "cannot create"},
        {"size too small", "fly --seed 1 --steps 5 --size 2x2 --out " + out, "3 .. 16384"},
        {"size malformed", "fly --seed 1 --steps 5 --size 16 --out " + out, "--size"},
        {"start missing", fly + "--from " + scratch_path("none.toml") + " --out " + out,
         "No such file"},
        {"unknown option", fly + "--out " + out + " --bogus", "--bogus"},
    };
    for (const auto &c : cases) {
        const ProgramRun run = deep(c.arguments);
        EXPECT_EQ(run.status, 2) << c.what;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.what << ": " << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << c.what << ": " << run.err;
        EXPECT_FALSE(exists(out)) << c.what;
    }
}
