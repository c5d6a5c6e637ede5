// Runs one of the programs with a script on standard input and collects
// what it did: the one helper every end-to-end test goes through.
#pragma once

#include <string>

struct ProgramRun {
    int status; // exit status, or -1 when it did not exit normally
    std::string out;
    std::string err;
};

// program: a path; arguments: appended to the command line as they are;
// environment: "NAME=value ..." or "-u NAME" words for env(1), may be empty.
ProgramRun run_program(const std::string &program, const std::string &arguments,
                       const std::string &script, const std::string &environment = "");

// The headless program with an optional --seed.
ProgramRun run_headless(const std::string &script, long long seed = -1);

// A scratch folder of this test program, and the whole content of a file.
std::string scratch_path(const std::string &name);
std::string read_file(const std::string &path);
