// zephyrquill-deep render end to end: every kind of bad input refused with
// one line and status 2 and no file; the counts file's layout; a PNG that
// opens again at its place; supersampling; a failed write that keeps the
// old file.
#include "tests/programs/run_program.h"

#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

const std::string seahorse = "--re -0.743643887037151 --im 0.131825904205330 --zoom 1e3 "
                             "--iterations 3000";

ProgramRun deep(const std::string &arguments, const std::string &setup = "") {
    return run_program(ZQ_DEEP_PROGRAM, arguments, "", "", setup);
}

bool exists(const std::string &path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

void write_text(const std::string &path, const std::string &text) {
    FILE *file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

} // namespace

TEST(DeepProgram, RefusesBadInputWithOneLineAndNoFile) {
    const std::string out = scratch_path("refused.png");
    const std::string counts = scratch_path("refused.u32");
    write_text(scratch_path("malformed.toml"), "real = \"-0.75\nimag = 0\n");
    write_text(scratch_path("incomplete.kfr"), "Re: -0.75\nIm: 0.1\nZoom: 1E3\n");
    write_text(scratch_path("not-a-location.png"), "\x89PNG\r\n\x1a\n and nothing else");
    const struct {
        const char *what;
        std::string arguments;
        const char *says;
    } cases[] = {
        {"letters", "--re abc --im 0 --zoom 1 --iterations 10 --size 4x4", "--re 'abc'"},
        {"no exponent digits", "--re 0 --im 1e --zoom 1 --iterations 10 --size 4x4", "--im '1e'"},
        {"hexadecimal", "--re 0 --im 0 --zoom 0x10 --iterations 10 --size 4x4", "--zoom '0x10'"},
        {"zoom 0", "--re 0 --im 0 --zoom 0 --iterations 10 --size 4x4", "--zoom '0'"},
        {"zoom below 0", "--re 0 --im 0 --zoom -2 --iterations 10 --size 4x4", "--zoom '-2'"},
        {"no iterations", "--re 0 --im 0 --zoom 1 --iterations 0 --size 4x4", "--iterations '0'"},
        {"too many iterations", "--re 0 --im 0 --zoom 1 --iterations 100000001 --size 4x4",
         "--iterations"},
        {"size 0", seahorse + " --size 0x4", "--size '0x4'"},
        {"size too large", seahorse + " --size 16385x4", "--size"},
        {"size without height", seahorse + " --size 64", "--size"},
        {"no size", seahorse, "--size"},
        {"location incomplete", "--re 0 --im 0 --size 4x4", "--iterations"},
        {"location file missing", "--location " + scratch_path("none.toml") + " --size 4x4",
         "No such file"},
        {"location file malformed", "--location " + scratch_path("malformed.toml") + " --size 4x4",
         "line 1"},
        {"kfr without iterations", "--location " + scratch_path("incomplete.kfr") + " --size 4x4",
         "no iterations"},
        {"PNG without a location",
         "--location " + scratch_path("not-a-location.png") + " --size 4x4", "no location"},
        {"output folder missing", seahorse + " --size 4x4 --out " + scratch_path("no/such.png"),
         "cannot create"},
        {"output is a folder", seahorse + " --size 4x4 --counts " + scratch_path(""), "folder"},
        {"unknown colouring", seahorse + " --size 4x4 --colouring plaid", "--colouring"},
        {"supersampling 0", seahorse + " --size 4x4 --supersample 0", "--supersample '0'"},
        {"supersampling 5", seahorse + " --size 4x4 --supersample 5", "--supersample '5'"},
        {"supersampling in words", seahorse + " --size 4x4 --supersample two", "--supersample"},
        {"supersampled counts", seahorse + " --size 4x4 --supersample 2", "--counts goes with"},
        {"unknown option", seahorse + " --size 4x4 --bogus", "--bogus"},
    };
    for (const auto &c : cases) {
        const std::string arguments = "render " + c.arguments +
                                      (c.arguments.find("--out") == std::string::npos &&
                                               c.arguments.find("--counts") == std::string::npos
                                           ? " --out " + out + " --counts " + counts
                                           : "");
        const ProgramRun run = deep(arguments);
        EXPECT_EQ(run.status, 2) << c.what;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.what << ": " << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << c.what << ": " << run.err;
        EXPECT_FALSE(exists(out)) << c.what;
        EXPECT_FALSE(exists(counts)) << c.what;
    }
    // A word that is no command is a file for the window to open.
    EXPECT_EQ(deep("draw").status, 2);
    EXPECT_EQ(deep("--draw").status, 2);
}

TEST(DeepProgram, CountsFileIsTheCountsAndNothingElse) {
    const std::string counts = scratch_path("seahorse.u32");
    const ProgramRun run = deep("render " + seahorse + " --size 7x5 --counts " + counts);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string bytes = read_file(counts);
    ASSERT_EQ(bytes.size(), 7u * 5u * 4u);
    // Little-endian, every count in 1 .. 3000 or 0.
    for (size_t i = 0; i < bytes.size(); i += 4) {
        const uint32_t v = static_cast<unsigned char>(bytes[i]) |
                           static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]) << 16 |
                           static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 3])) << 24;
        EXPECT_LE(v, 3000u);
    }
}

TEST(DeepProgram, PngAndLocationFilesOpenAtTheirPlace) {
    const std::string png = scratch_path("seahorse.png");
    const std::string ppm = scratch_path("seahorse.ppm");
    const std::string first = scratch_path("first.u32");
    ASSERT_EQ(deep("render " + seahorse + " --size 16x12 --out " + png + " --counts " + first +
                   " --threads 2")
                  .status,
              0);
    ASSERT_EQ(deep("render " + seahorse + " --size 16x12 --out " + ppm).status, 0);
    EXPECT_EQ(read_file(ppm).substr(0, 2), "P6");
    write_text(scratch_path("seahorse.kfr"),
               "Re: -0.743643887037151\r\nIm: 0.131825904205330\r\nZoom: 1E3\r\n"
               "Iterations: 3000\r\n");
    write_text(scratch_path("seahorse.toml"),
               "[location]\nreal = \"-0.743643887037151\"\nimag = \"0.131825904205330\"\n"
               "zoom = \"1e3\"\n[bailout]\niterations = 3000\n");
    for (const std::string &file :
         {png, scratch_path("seahorse.kfr"), scratch_path("seahorse.toml")}) {
        const std::string again = scratch_path("again.u32");
        const ProgramRun run =
            deep("render --location " + file + " --size 16x12 --counts " + again + " --threads 3");
        ASSERT_EQ(run.status, 0) << file << ": " << run.err;
        EXPECT_EQ(read_file(again), read_file(first)) << file;
    }
}

namespace {

// The pixels of a binary PPM as zephyrquill-deep writes it.
std::string ppm_pixels(const std::string &path, int width, int height) {
    const std::string bytes = read_file(path);
    const std::string header =
        "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    EXPECT_EQ(bytes.substr(0, header.size()), header) << path;
    return bytes.size() > header.size() ? bytes.substr(header.size()) : "";
}

} // namespace

// Supersampled K times, each pixel is the mean (rounded to nearest) of the
// K x K pixels of the picture K times the size, and K = 1 is no supersampling.
TEST(DeepProgram, SupersamplingAveragesThePictureKTimesTheSize) {
    const int width = 12, height = 8;
    const std::string size = " --size " + std::to_string(width) + "x" + std::to_string(height);
    const std::string plain = scratch_path("plain.ppm");
    ASSERT_EQ(deep("render " + seahorse + size + " --out " + plain).status, 0);
    for (int k = 1; k <= 3; ++k) {
        const std::string fine = scratch_path("fine.ppm");
        const std::string sampled = scratch_path("sampled.ppm");
        const ProgramRun run = deep("render " + seahorse + size + " --supersample " +
                                    std::to_string(k) + " --out " + sampled + " --threads 3");
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(deep("render " + seahorse + " --size " + std::to_string(k * width) + "x" +
                       std::to_string(k * height) + " --out " + fine)
                      .status,
                  0);
        const std::string big = ppm_pixels(fine, k * width, k * height);
        std::string averaged;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                for (int channel = 0; channel < 3; ++channel) {
                    int sum = 0;
                    for (int j = 0; j < k; ++j) {
                        for (int i = 0; i < k; ++i) {
                            sum += static_cast<unsigned char>(
                                big[3 * ((k * y + j) * k * width + k * x + i) + channel]);
                        }
                    }
                    averaged.push_back(static_cast<char>((sum + k * k / 2) / (k * k)));
                }
            }
        }
        EXPECT_EQ(ppm_pixels(sampled, width, height), averaged) << "K = " << k;
        if (k == 1) {
            EXPECT_EQ(read_file(sampled), read_file(plain));
        }
    }
}

TEST(DeepProgram, FailedWriteKeepsTheOldFile) {
    const std::string counts = scratch_path("kept.u32");
    write_text(counts, "old");
    // A file-size limit of 1 block, its signal ignored: the write fails midway.
    const ProgramRun run = deep("render " + seahorse + " --size 64x48 --counts " + counts,
                                "trap '' XFSZ; ulimit -f 1");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
    EXPECT_EQ(read_file(counts), "old");
}
