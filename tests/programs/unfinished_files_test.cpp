// End to end: how the programs end when a signal or the file-size limit
// stops a file midway, and what a replaced file keeps.
#include "tests/programs/run_program.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A run that writes `file` in its folder: the headless program's arguments
// and script.
struct FileWork {
    const char *file;
    const char *arguments;
    const char *script;
};

// Whether the folder holds another file than the one named: the temporary.
int holds_another_file(const std::string &folder, const std::string &file) {
    DIR *dir = opendir(folder.c_str());
    int found = 0;
    while (dir != nullptr && !found) {
        const dirent *entry = readdir(dir);
        if (entry == nullptr) {
            break;
        }
        const std::string name = entry->d_name;
        found = name != "." && name != ".." && name != file;
    }
    if (dir != nullptr) {
        closedir(dir);
    }
    return found;
}

unsigned mode_of(const std::string &path) {
    struct stat info = {};
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0u;
}

void pause_briefly() {
    const timespec moment = {0, 5 * 1000 * 1000};
    nanosleep(&moment, nullptr);
}

// The work is stopped once its temporary file exists: a poster far too large
// to finish first on one thread, and a video of a run that never ends.
TEST(UnfinishedFiles, ASignalRemovesTheTemporaryAndKeepsTheOldFile) {
    const FileWork works[] = {
        {"big.png", "--threads 1", "poster 16384 16384 big.png\n"},
        {"v.webm", "--video v.webm", "timer 1000000000\n"},
    };
    for (int number : {SIGTERM, SIGINT, SIGHUP}) {
        for (const auto &work : works) {
            const std::string what = std::string(work.file) + " " + std::to_string(number);
            const std::string folder = folder_with_old_file("signalled", work.file);
            StartedProgram program = start_program(ZQ_HEADLESS_PROGRAM, work.arguments, work.script,
                                                   "", "cd '" + folder + "'");
            while (!holds_another_file(folder, work.file) && program_running(&program)) {
                pause_briefly();
            }
            ASSERT_TRUE(program_running(&program)) << what;
            ASSERT_EQ(kill(program.pid, number), 0) << what;
            const ProgramRun run = finish_program(&program);
            EXPECT_EQ(run.signal, number) << what << "\n" << run.err;
            EXPECT_EQ(listing(folder), std::string(work.file) + "\n") << what;
            EXPECT_EQ(read_file(folder + "/" + work.file), "old") << what;
        }
    }
}

// A signal ignored from the start (as nohup does) stays ignored: the run
// goes on until another signal ends it.
TEST(UnfinishedFiles, ASignalIgnoredFromTheStartStaysIgnored) {
    const std::string folder = folder_with_old_file("ignored", "v.webm");
    StartedProgram program =
        start_program(ZQ_HEADLESS_PROGRAM, "--video v.webm", "timer 1000000000\n", "",
                      "cd '" + folder + "' && trap '' HUP");
    while (!holds_another_file(folder, "v.webm") && program_running(&program)) {
        pause_briefly();
    }
    ASSERT_TRUE(program_running(&program));
    ASSERT_EQ(kill(program.pid, SIGHUP), 0);
    ASSERT_EQ(kill(program.pid, SIGTERM), 0);
    const ProgramRun run = finish_program(&program);
    EXPECT_EQ(run.signal, SIGTERM) << run.err;
    EXPECT_EQ(listing(folder), "v.webm\n");
}

// Past the file-size limit a write fails (no SIGXFSZ) and is reported, with
// the user's file named, and nothing of the new file stays.
TEST(UnfinishedFiles, TheFileSizeLimitIsAFailedWrite) {
    const struct {
        const char *file;
        const char *arguments;
        const char *script;
        const char *says; // and "File too large"
    } cases[] = {
        {"s.ppm", "", "surface s.ppm\n", "line 1: surface: cannot write \"s.ppm\""},
        {"p.png", "", "poster 2000 2000 p.png\n", "line 1: poster: cannot write \"p.png\""},
        // The encoder holds frames back: its writes may come at the end.
        {"v.webm", "--video v.webm", "timer 100\n", "v.webm"},
        {"v.mp4", "--video v.mp4", "timer 100\n", "video: cannot write v.mp4"},
    };
    for (const auto &c : cases) {
        const std::string folder = folder_with_old_file("limited", c.file);
        const ProgramRun run = run_program(ZQ_HEADLESS_PROGRAM, c.arguments, c.script, "",
                                           "cd '" + folder + "' && ulimit -f 16");
        EXPECT_EQ(run.status, 2) << c.file << " " << run.signal;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("File too large"), std::string::npos) << run.err;
        EXPECT_EQ(listing(folder), std::string(c.file) + "\n") << c.file;
        EXPECT_EQ(read_file(folder + "/" + c.file), "old") << c.file;
    }
}

// A replaced file keeps its permissions, also through a symbolic link,
// which stays a link.
TEST(UnfinishedFiles, AReplacedFileKeepsItsMode) {
    const FileWork cases[] = {
        {"s.ppm", "", "surface s.ppm\n"},
        {"c.png", "", "counts c.png\n"},
        {"p.png", "", "poster 64 48 p.png\n"},
        {"v.mp4", "--video v.mp4", "timer 2\n"},
    };
    for (const auto &c : cases) {
        const std::string folder = folder_with_old_file("modes", c.file);
        const ProgramRun run =
            run_program(ZQ_HEADLESS_PROGRAM, c.arguments, c.script, "", "cd '" + folder + "'");
        EXPECT_EQ(run.status, 0) << c.file << run.err;
        EXPECT_NE(read_file(folder + "/" + c.file), "old") << c.file;
        EXPECT_EQ(mode_of(folder + "/" + c.file), 0600u) << c.file;
        EXPECT_EQ(listing(folder), std::string(c.file) + "\n") << c.file;
    }
    const std::string folder = folder_with_old_file("linked", "picture.ppm");
    ASSERT_EQ(std::system(("chmod 640 '" + folder + "/picture.ppm' && ln -s picture.ppm '" +
                           folder + "/link.ppm'")
                              .c_str()),
              0);
    const ProgramRun run = run_headless("surface " + folder + "/link.ppm\n");
    EXPECT_EQ(run.status, 0) << run.err;
    struct stat link = {};
    ASSERT_EQ(lstat((folder + "/link.ppm").c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    EXPECT_EQ(read_file(folder + "/picture.ppm").size(), 15 + 3 * 320 * 240u);
    EXPECT_EQ(mode_of(folder + "/picture.ppm"), 0640u);
}

// Any name the folder takes can be written (the temporary's is short), and
// a video that cannot be written is refused before the run.
TEST(UnfinishedFiles, NamesAreCheckedBeforeTheWork) {
    const std::string folder = scratch_path("names");
    ASSERT_EQ(std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "/d.webm'").c_str()),
              0);
    const std::string longest(250, 'n');
    const ProgramRun picture = run_headless("surface " + folder + "/" + longest + ".ppm\n");
    EXPECT_EQ(picture.status, 0) << picture.err;
    const ProgramRun video =
        run_program(ZQ_HEADLESS_PROGRAM, "--video '" + folder + "/" + longest + ".mp4'", "");
    EXPECT_EQ(video.status, 0) << video.err;
    EXPECT_EQ(listing(folder), "d.webm\n" + longest + ".mp4\n" + longest + ".ppm\n");

    const ProgramRun folder_video =
        run_program(ZQ_HEADLESS_PROGRAM, "--video '" + folder + "/d.webm'", "state\n");
    EXPECT_EQ(folder_video.status, 2);
    EXPECT_EQ(folder_video.out, "");
    EXPECT_EQ(folder_video.err, "zephyrquill-headless: cannot make the video " + folder +
                                    "/d.webm: it is a folder\n");
}

// Past the file-size limit the desktop's recording stops with a message and
// ends with a whole line; the program goes on until a signal closes it. The
// dummy video driver needs no display.
TEST(UnfinishedFiles, ARecordingCutByTheFileSizeLimitEndsWithAWholeLine) {
    const std::string folder = scratch_path("recording");
    ASSERT_EQ(std::system(("rm -rf '" + folder + "' && mkdir '" + folder + "'").c_str()), 0);
    const std::string recording = folder + "/r.zqs";
    StartedProgram program = start_program(ZQ_DESKTOP_PROGRAM, "--record '" + recording + "'", "",
                                           "SDL_VIDEODRIVER=dummy", "ulimit -f 1");
    const std::string stopped = "recording stopped";
    while (read_file(program.files + ".err").find(stopped) == std::string::npos &&
           program_running(&program)) {
        pause_briefly();
    }
    ASSERT_TRUE(program_running(&program)) << read_file(program.files + ".err");
    ASSERT_EQ(kill(program.pid, SIGTERM), 0);
    const ProgramRun run = finish_program(&program);
    EXPECT_EQ(run.status, 0) << run.signal;
    EXPECT_EQ(run.err, "zephyrquill: cannot write the recording " + recording +
                           ": File too large; recording stopped\n");
    const std::string recorded = read_file(recording);
    EXPECT_GT(recorded.size(), 400u);
    EXPECT_EQ(recorded.back(), '\n');
    const ProgramRun replay =
        run_program(ZQ_HEADLESS_PROGRAM, "--replay '" + recording + "'", "state\n");
    EXPECT_EQ(replay.status, 0) << replay.err;
}

// Standard output a pipe whose reader has gone: the run ends by SIGPIPE,
// silently as a pipe's writer does, with nothing left of its video, whether
// the line that met the broken pipe was a state or a picture.
TEST(UnfinishedFiles, ABrokenPipeEndsTheRunBySigpipeWithNothingLeft) {
    for (const char *line : {"state\n", "surface /dev/stdout\n"}) {
        const std::string folder = folder_with_old_file("broken-pipe", "v.webm");
        const std::string script = folder + "/script";
        std::FILE *file = std::fopen(script.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fprintf(file, "timer 3\n%stimer 100\n", line);
        std::fclose(file);
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        close(ends[0]);
        const pid_t child = fork();
        if (child == 0) {
            std::signal(SIGPIPE, SIG_DFL);
            const int input = open(script.c_str(), O_RDONLY);
            if (chdir(folder.c_str()) != 0 || input < 0 || dup2(input, 0) < 0 ||
                dup2(ends[1], 1) < 0) {
                _exit(127);
            }
            execl(ZQ_HEADLESS_PROGRAM, ZQ_HEADLESS_PROGRAM, "--video", "v.webm",
                  static_cast<char *>(nullptr));
            _exit(127);
        }
        close(ends[1]);
        int raw = 0;
        ASSERT_EQ(waitpid(child, &raw, 0), child);
        EXPECT_TRUE(WIFSIGNALED(raw) && WTERMSIG(raw) == SIGPIPE) << line << raw;
        std::remove(script.c_str());
        EXPECT_EQ(listing(folder), "v.webm\n") << line;
        EXPECT_EQ(read_file(folder + "/v.webm"), "old") << line;
    }
}

} // namespace
