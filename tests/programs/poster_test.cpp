// End to end: the headless program's poster command and --threads.
#include "tests/programs/png_samples.h"
#include "tests/programs/run_program.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <string>

namespace {

// At the frame's size the poster is the surface, byte for byte, in both
// formats: start-up, the real-part rule, another scheme with the markers
// on, and the Julia frame.
TEST(Poster, AtTheFrameSizeItIsTheSurface) {
    const std::string folder = fresh_folder("poster-surface");
    const char *steps[] = {"", "key S\ntimer\n", "key C\nkey C\nkey T\ntimer 30\n", "key F\n"};
    std::string script;
    for (int i = 0; i < 4; ++i) {
        script += steps[i];
        for (const char *extension : {".ppm", ".png"}) {
            const std::string n = std::to_string(i) + extension;
            script +=
                "surface " + folder + "/s" + n + "\nposter 320 240 " + folder + "/p" + n + "\n";
        }
    }
    const ProgramRun run = run_headless(script, 5);
    ASSERT_EQ(run.status, 0) << run.err;
    for (int i = 0; i < 4; ++i) {
        for (const char *extension : {".ppm", ".png"}) {
            const std::string n = std::to_string(i) + extension;
            const std::string surface = read_file(folder + "/s" + n);
            EXPECT_FALSE(surface.empty());
            EXPECT_TRUE(read_file(folder + "/p" + n) == surface) << "step " << n;
        }
    }
}

// The same bytes for every number of threads, in a picture of odd size, in
// both formats: the PNG is deflated in pieces on as many threads (several
// batches of pieces for 2 and 3), and it holds the PPM's picture.
TEST(Poster, TheThreadCountChangesNothing) {
    const std::string folder = fresh_folder("poster-threads");
    std::string first[2];
    for (int threads : {1, 2, 3, 5, 8}) {
        const std::string path = folder + "/t" + std::to_string(threads);
        const ProgramRun run = run_program(
            ZQ_HEADLESS_PROGRAM, "--seed 3 --threads " + std::to_string(threads),
            "timer 20\nposter 1001 751 " + path + ".ppm\nposter 1001 751 " + path + ".png\n");
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string picture = read_file(path + ".ppm");
        const std::string header = "P6\n1001 751\n255\n";
        EXPECT_EQ(picture.size(), header.size() + 3 * 1001 * 751u);
        const std::string png = read_file(path + ".png");
        EXPECT_TRUE(png_samples(path + ".png", 8, PNG_COLOR_TYPE_RGB) ==
                    picture.substr(header.size()))
            << threads << " threads";
        if (first[0].empty()) {
            first[0] = picture;
            first[1] = png;
        }
        EXPECT_TRUE(picture == first[0]) << threads << " threads";
        EXPECT_TRUE(png == first[1]) << threads << " threads";
    }
}

// Every error: status 2, one message naming the line, and no file.
TEST(Poster, ErrorsStopTheRunAndLeaveNoFile) {
    const std::string folder = fresh_folder("poster-errors");
    const std::string file = folder + "/p.png";
    const struct {
        std::string line;
        const char *says;
    } cases[] = {
        {"poster 0 5 " + file, "poster: W must be a whole number 1 .. 16384, not \"0\""},
        {"poster 5 16385 " + file, "poster: H must be a whole number 1 .. 16384, not \"16385\""},
        {"poster 16385 5 " + file, "not \"16385\""},
        {"poster x 5 " + file, "not \"x\""},
        {"poster 5 5", "missing argument: \"poster W H FILE\""},
        {"poster 5 5 " + file + " extra", "extra argument \"extra\""},
        {"poster 5 5 " + folder + "/missing/p.ppm", "poster: cannot write"},
        {"poster 64 48 /dev/full", "No space left on device"},
    };
    for (const auto &c : cases) {
        const ProgramRun run = run_headless("state\n" + c.line + "\nstate\n");
        EXPECT_EQ(run.status, 2) << c.line;
        EXPECT_EQ(run.err.rfind("zephyrquill-headless: line 2: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        EXPECT_EQ(run.out.find("state", 1), std::string::npos) << c.line;
        EXPECT_EQ(listing(folder), "") << c.line;
    }
    // A write that fails midway leaves the old file and nothing beside it.
    ASSERT_EQ(std::system(("printf old > '" + file + "'").c_str()), 0);
    const ProgramRun failed =
        run_headless_in_shell("trap '' XFSZ; ulimit -f 64", "", "poster 2000 2000 " + file + "\n");
    EXPECT_EQ(failed.status, 2);
    EXPECT_NE(failed.err.find("line 1: poster: cannot write"), std::string::npos) << failed.err;
    EXPECT_EQ(read_file(file), "old");
    EXPECT_EQ(listing(folder), "p.png\n");
}

TEST(Poster, ThreadsOutOfRangeAreRefused) {
    for (const char *arguments :
         {"--threads 0", "--threads 257", "--threads x", "--threads", "--threads -1"}) {
        const ProgramRun run = run_program(ZQ_HEADLESS_PROGRAM, arguments, "state\n");
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
    }
    for (const char *arguments :
         {"--threads 1", "--threads 256", "--threads 3 --seed 2", "--seed 2 --threads 3"}) {
        const ProgramRun run = run_program(ZQ_HEADLESS_PROGRAM, arguments, "state\n");
        EXPECT_EQ(run.status, 0) << arguments << run.err;
    }
}

} // namespace
