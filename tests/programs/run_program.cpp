#include "tests/programs/run_program.h"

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

ProgramRun run_program(const std::string &program, const std::string &arguments,
                       const std::string &script, const std::string &environment,
                       const std::string &setup, const std::string &feeder) {
    static int runs = 0;
    const std::string base = scratch_path("run" + std::to_string(++runs));
    {
        std::ofstream in(base + ".in", std::ios::binary);
        in << script;
    }
    const std::string input = feeder.empty() ? "" : feeder + " | ";
    const std::string redirect = feeder.empty() ? " < '" + base + ".in'" : "";
    const std::string command = (setup.empty() ? "" : setup + "; ") + input +
                                (environment.empty() ? "" : "env " + environment + " ") + "'" +
                                program + "' " + arguments + redirect + " > '" + base +
                                ".out' 2> '" + base + ".err'";
    const int raw = std::system(command.c_str());
    ProgramRun run;
    run.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = read_file(base + ".out");
    run.err = read_file(base + ".err");
    return run;
}

ProgramRun run_headless(const std::string &script, long long seed) {
    return run_program(ZQ_HEADLESS_PROGRAM, seed >= 0 ? "--seed " + std::to_string(seed) : "",
                       script);
}

ProgramRun run_headless_in_shell(const std::string &setup, const std::string &feeder,
                                 const std::string &script) {
    return run_program(ZQ_HEADLESS_PROGRAM, "", script, "", setup, feeder);
}
