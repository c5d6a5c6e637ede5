#include "tests/programs/run_program.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

std::string scratch_path(const std::string &name) {
    static const std::string folder = [] {
        std::string path = std::string(ZQ_TEST_SCRATCH) + "/run-" + std::to_string(getpid());
        std::system(("mkdir -p '" + path + "'").c_str());
        return path;
    }();
    return folder + "/" + name;
}

std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

namespace {

std::string next_run_files(const std::string &script) {
    static int runs = 0;
    const std::string base = scratch_path("run" + std::to_string(++runs));
    std::ofstream in(base + ".in", std::ios::binary);
    in << script;
    return base;
}

// The shell command that runs the program; exec makes the shell the program.
std::string program_command(const std::string &base, const std::string &program,
                            const std::string &arguments, const std::string &environment,
                            const std::string &setup, const std::string &feeder) {
    const std::string input = feeder.empty() ? "exec " : feeder + " | ";
    const std::string redirect = feeder.empty() ? " < '" + base + ".in'" : "";
    return (setup.empty() ? "" : setup + "; ") + input +
           (environment.empty() ? "" : "env " + environment + " ") + "'" + program + "' " +
           arguments + redirect + " > '" + base + ".out' 2> '" + base + ".err'";
}

ProgramRun collected(const std::string &base, int raw) {
    ProgramRun run;
    run.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.signal = raw != -1 && WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
    run.out = read_file(base + ".out");
    run.err = read_file(base + ".err");
    return run;
}

} // namespace

ProgramRun run_program(const std::string &program, const std::string &arguments,
                       const std::string &script, const std::string &environment,
                       const std::string &setup, const std::string &feeder) {
    const std::string base = next_run_files(script);
    const std::string command =
        program_command(base, program, arguments, environment, setup, feeder);
    return collected(base, std::system(command.c_str()));
}

StartedProgram start_program(const std::string &program, const std::string &arguments,
                             const std::string &script, const std::string &environment,
                             const std::string &setup) {
    StartedProgram started = {};
    started.files = next_run_files(script);
    const std::string command =
        program_command(started.files, program, arguments, environment, setup, "");
    started.pid = fork();
    if (started.pid == 0) {
        // The signals a test sends act as they would from a terminal, whatever
        // the test runner ignores or blocks.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int number : {SIGTERM, SIGINT, SIGHUP}) {
            std::signal(number, SIG_DFL);
        }
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    return started;
}

int program_running(StartedProgram *program) {
    int raw = 0;
    if (program->pid > 0 && waitpid(program->pid, &raw, WNOHANG) == program->pid) {
        program->ended_status = raw;
        program->pid = -program->pid;
    }
    return program->pid > 0;
}

ProgramRun finish_program(StartedProgram *program) {
    if (program->pid > 0 && waitpid(program->pid, &program->ended_status, 0) == program->pid) {
        program->pid = -program->pid;
    }
    return collected(program->files, program->pid < 0 ? program->ended_status : -1);
}

ProgramRun run_headless(const std::string &script, long long seed) {
    return run_program(ZQ_HEADLESS_PROGRAM, seed >= 0 ? "--seed " + std::to_string(seed) : "",
                       script);
}

ProgramRun run_headless_in_shell(const std::string &setup, const std::string &feeder,
                                 const std::string &script) {
    return run_program(ZQ_HEADLESS_PROGRAM, "", script, "", setup, feeder);
}

std::string fresh_folder(const std::string &name) {
    const std::string folder = scratch_path(name);
    EXPECT_EQ(std::system(("rm -rf '" + folder + "' && mkdir '" + folder + "'").c_str()), 0);
    return folder;
}

std::string folder_with_old_file(const std::string &name, const std::string &file) {
    const std::string folder = fresh_folder(name);
    const std::string path = folder + "/" + file;
    EXPECT_EQ(std::system(("printf old > '" + path + "' && chmod 600 '" + path + "'").c_str()), 0);
    return folder;
}

std::string listing(const std::string &folder) {
    return run_program("/bin/ls", "-A '" + folder + "'", "", "LC_ALL=C").out;
}
