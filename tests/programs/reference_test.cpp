// The recorded reference outputs (tests/reference): the core check's trace and
// the headless pictures of every reference script must come out byte for byte
// as recorded. Fast paths are compared with the literal ones elsewhere; this is
// what catches a change of the literal reference itself. On a mismatch the
// actual output and a difference picture are written next to the build and
// named in the failure. scripts/record-references.sh records them anew.
#include "render/escape_lanes.h"
#include "tests/programs/run_program.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string reference_dir = ZQ_REFERENCE_DIR;
const std::string mismatch_dir = ZQ_REFERENCE_MISMATCHES;

void write_file(const std::string &path, const std::string &content) {
    std::system(("mkdir -p '" + mismatch_dir + "'").c_str());
    std::ofstream out(path, std::ios::binary);
    out << content;
}

std::vector<std::string> reference_scripts() {
    std::vector<std::string> names;
    DIR *dir = opendir(reference_dir.c_str());
    if (dir == nullptr) {
        return names;
    }
    while (const dirent *entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() > 7 && name.compare(name.size() - 7, 7, ".script") == 0) {
            names.push_back(name);
        }
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// The file names a script writes: every word that starts with @OUT@/.
std::vector<std::string> pictures_of(const std::string &script) {
    std::vector<std::string> names;
    const std::string mark = "@OUT@/";
    for (size_t at = script.find(mark); at != std::string::npos; at = script.find(mark, at)) {
        at += mark.size();
        names.push_back(script.substr(at, script.find_first_of(" \n", at) - at));
    }
    return names;
}

std::string replace_all(std::string text, const std::string &from, const std::string &to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
    return text;
}

// A binary PPM or PGM: header fields and where the pixels start.
struct Picture {
    int channels = 0; // 3 for P6, 1 for P5
    int width = 0;
    int height = 0;
    int bytes_per_value = 0;
    size_t start = 0;
};

bool parse_picture(const std::string &data, Picture *picture) {
    char kind = 0;
    int width = 0;
    int height = 0;
    int maxval = 0;
    int consumed = 0;
    if (std::sscanf(data.c_str(), "P%c %d %d %d%n", &kind, &width, &height, &maxval, &consumed) !=
            4 ||
        (kind != '5' && kind != '6') || width <= 0 || height <= 0) {
        return false;
    }
    picture->channels = kind == '6' ? 3 : 1;
    picture->width = width;
    picture->height = height;
    picture->bytes_per_value = maxval > 255 ? 2 : 1;
    picture->start = static_cast<size_t>(consumed) + 1;
    const size_t pixel_bytes = static_cast<size_t>(picture->channels * picture->bytes_per_value);
    return data.size() == picture->start + pixel_bytes * static_cast<size_t>(width * height);
}

// A PPM of the same size: pixels that match show the expected picture dimmed
// to a quarter, pixels that differ are bright red. Returns how many differ.
int difference_picture(const std::string &expected, const std::string &actual, const Picture &p,
                       std::string *diff) {
    const size_t pixel_bytes = static_cast<size_t>(p.channels * p.bytes_per_value);
    *diff = "P6\n" + std::to_string(p.width) + " " + std::to_string(p.height) + "\n255\n";
    int differing = 0;
    for (int i = 0; i < p.width * p.height; ++i) {
        const size_t at = p.start + pixel_bytes * static_cast<size_t>(i);
        if (expected.compare(at, pixel_bytes, actual, at, pixel_bytes) != 0) {
            ++differing;
            *diff += std::string("\xff\x00\x00", 3);
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            // The high byte of a 16-bit value, or the 8-bit value.
            const int channel = p.channels == 3 ? c : 0;
            const auto value = static_cast<unsigned char>(
                expected[at + static_cast<size_t>(channel * p.bytes_per_value)]);
            *diff += static_cast<char>(value / 4);
        }
    }
    return differing;
}

// Runs core_check with `arguments` and fails at the first line that differs
// from the recorded trace; the whole output goes next to the build as `name`.
void expect_recorded_trace(const ProgramRun &run, const std::string &name) {
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string expected = read_file(reference_dir + "/core_check.txt");
    ASSERT_FALSE(expected.empty()) << "no recorded core_check.txt in " << reference_dir;
    if (run.out == expected) {
        return;
    }
    const std::string actual_path = mismatch_dir + "/" + name;
    write_file(actual_path, run.out);
    std::istringstream want(expected);
    std::istringstream got(run.out);
    std::string want_line;
    std::string got_line;
    int line = 0;
    while (true) {
        ++line;
        const bool more_wanted = static_cast<bool>(std::getline(want, want_line));
        const bool more_got = static_cast<bool>(std::getline(got, got_line));
        if (!more_wanted || !more_got || want_line != got_line) {
            FAIL() << name << " differs from the recorded trace at line " << line
                   << "\n  recorded: " << (more_wanted ? want_line : "(end)")
                   << "\n  actual:   " << (more_got ? got_line : "(end)")
                   << "\nwhole output: " << actual_path;
        }
    }
}

TEST(ReferenceOutputs, CoreCheckPrintsTheRecordedTrace) {
    expect_recorded_trace(run_program(ZQ_CORE_CHECK_PROGRAM, "", ""), "core_check.txt");
}

// The same trace from every engine path this processor runs, each forced.
TEST(ReferenceOutputs, CoreCheckPrintsTheRecordedTraceOnEveryEnginePath) {
    int paths_run = 0;
    for (int id = escape_path_generic; escape_path_name(id) != nullptr; ++id) {
        const char *path = escape_path_name(id);
        SCOPED_TRACE(path);
        const ProgramRun run =
            run_program(ZQ_CORE_CHECK_PROGRAM, std::string("--path ") + path, "");
        if (run.status == 3) {
            continue; // not on this processor
        }
        expect_recorded_trace(run, std::string("core_check-") + path + ".txt");
        paths_run += 1;
    }
    EXPECT_GE(paths_run, 1) << "no engine path ran";
    EXPECT_EQ(run_program(ZQ_CORE_CHECK_PROGRAM, "--path fastest", "").status, 2);
}

TEST(ReferenceOutputs, HeadlessPicturesAreTheRecordedOnes) {
    const std::vector<std::string> scripts = reference_scripts();
    ASSERT_FALSE(scripts.empty()) << "no reference scripts in " << reference_dir;
    for (const std::string &name : scripts) {
        SCOPED_TRACE(name);
        const std::string script = read_file(reference_dir + "/" + name);
        long long seed = -1;
        ASSERT_EQ(std::sscanf(script.c_str(), "# seed: %lld", &seed), 1)
            << name << ": the first line must be '# seed: N'";
        const std::string out = scratch_path("reference-" + name);
        std::system(("mkdir -p '" + out + "'").c_str());
        const ProgramRun run = run_headless(replace_all(script, "@OUT@", out), seed);
        ASSERT_EQ(run.status, 0) << run.err;
        for (const std::string &picture_name : pictures_of(script)) {
            const std::string expected = read_file(reference_dir + "/pictures/" + picture_name);
            const std::string actual = read_file(out + "/" + picture_name);
            if (actual == expected) {
                continue;
            }
            const std::string stem = mismatch_dir + "/" + picture_name;
            const std::string actual_path =
                stem + ".actual" + picture_name.substr(picture_name.rfind('.'));
            write_file(actual_path, actual);
            Picture expected_header;
            Picture actual_header;
            if (!parse_picture(expected, &expected_header) ||
                !parse_picture(actual, &actual_header) ||
                expected.compare(0, expected_header.start, actual, 0, actual_header.start) != 0) {
                ADD_FAILURE() << picture_name << " is not the recorded picture (header or size "
                              << "differs); actual: " << actual_path;
                continue;
            }
            std::string diff;
            const int differing = difference_picture(expected, actual, expected_header, &diff);
            write_file(stem + ".diff.ppm", diff);
            ADD_FAILURE() << picture_name << ": " << differing
                          << " pixels differ from the recorded picture; actual: " << actual_path
                          << ", difference (red): " << stem << ".diff.ppm";
        }
    }
}

} // namespace
