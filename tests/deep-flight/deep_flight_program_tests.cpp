// zephyrquill-deep fly and video end to end: a recorded flight reached
// again for one thread and for eight, a tiny zoom video that decodes to its
// frames, and bad input refused with one line, status 2 and no file.
#include "tests/programs/run_program.h"

#include <cstdlib>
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

void expect_refused(const std::string &what, const ProgramRun &run, const char *says,
                    const std::string &out) {
    EXPECT_EQ(run.status, 2) << what;
    EXPECT_NE(run.err.find(says), std::string::npos) << what << ": " << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << what << ": " << run.err;
    EXPECT_FALSE(exists(out)) << what;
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

// A timed flight goes as far as the machine gets: only that it ends with a
// place render reads, started from another flight's place.
TEST(DeepFly, ATimedFlightEndsAtAPlaceRenderReads) {
    const std::string out = scratch_path("timed.toml");
    const ProgramRun run = deep(std::string("fly --seed 3 --seconds 0.2 --size 32x18 --from ") +
                                ZQ_FLIGHT_RECORDING + " --out " + out);
    ASSERT_EQ(run.status, 0) << run.err;
    const ProgramRun render =
        deep("render --location " + out + " --size 8x8 --counts " + scratch_path("timed.u32"));
    EXPECT_EQ(render.status, 0) << render.err;
    EXPECT_EQ(read_file(scratch_path("timed.u32")).size(), 8u * 8u * 4u);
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
        expect_refused(c.what, deep(c.arguments), c.says, out);
    }
}

TEST(DeepVideo, ATinyZoomDecodesToItsFrames) {
    if (std::system("ffprobe -version >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "no ffprobe";
    }
    for (const char *name : {"tiny.mp4", "tiny.webm"}) {
        const std::string out = scratch_path(name);
        const ProgramRun run = deep(std::string("video --location ") + ZQ_FLIGHT_RECORDING +
                                    " --out " + out + " --size 64x48 --fps 5 --seconds 1");
        ASSERT_EQ(run.status, 0) << run.err;
        const ProgramRun probe =
            run_program("ffprobe",
                        "-v error -count_frames -select_streams v:0 -show_entries "
                        "stream=nb_read_frames,width,height -of csv=p=0 " +
                            out,
                        "");
        EXPECT_EQ(probe.out, "64,48,5\n") << name;
    }
}

TEST(DeepVideo, RefusesBadInputWithOneLineAndNoFile) {
    const std::string out = scratch_path("refused.mp4");
    const std::string place = std::string("--location ") + ZQ_FLIGHT_RECORDING;
    const std::string video = "video " + place + " --size 64x48 --fps 5 --seconds 1 ";
    const struct {
        const char *what;
        std::string arguments;
        const char *says;
    } cases[] = {
        {"no location", "video --out " + out + " --size 64x48 --fps 5 --seconds 1", "--location"},
        {"location missing",
         "video --location " + scratch_path("none.toml") + " --size 64x48 --fps 5 --seconds 1 " +
             "--out " + out,
         "No such file"},
        {"no output", video, "--out"},
        {"no size", "video " + place + " --fps 5 --seconds 1 --out " + out, "--size"},
        {"odd size", "video " + place + " --size 63x48 --fps 5 --seconds 1 --out " + out, "even"},
        {"no frame rate", "video " + place + " --size 64x48 --seconds 1 --out " + out, "--fps"},
        {"frame rate 0", "video " + place + " --size 64x48 --fps 0 --seconds 1 --out " + out,
         "--fps '0'"},
        {"no seconds", "video " + place + " --size 64x48 --fps 5 --out " + out, "--seconds"},
        {"seconds 0", "video " + place + " --size 64x48 --fps 5 --seconds 0 --out " + out,
         "--seconds '0'"},
        {"not a video name", video + "--out " + scratch_path("refused.avi"), ".mp4 or .webm"},
        {"quality beyond H.264's", video + "--quality 52 --out " + out, "0 .. 51"},
        {"quality not a number", video + "--quality best --out " + out, "--quality 'best'"},
        {"output folder missing", video + "--out " + scratch_path("no/such.mp4"), "cannot create"},
        {"unknown colouring", video + "--colouring plaid --out " + out, "--colouring"},
    };
    for (const auto &c : cases) {
        expect_refused(c.what, deep(c.arguments), c.says, out);
    }
}
