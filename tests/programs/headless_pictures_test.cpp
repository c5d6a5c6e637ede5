// End to end: the pictures the headless program writes (the surface and
// the count frames, as PPM, PGM and PNG), and writes that fail midway.
#include "tests/programs/headless_scripts.h"
#include "tests/programs/png_samples.h"
#include "tests/programs/run_program.h"

#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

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
