// Runs one of the programs with a script on standard input and collects
// what it did: the one helper every end-to-end test goes through.
#pragma once

#include <string>

struct ProgramRun {
    int status; // exit status, or -1 when it did not exit normally
    int signal; // the signal that ended it, or 0
    std::string out;
    std::string err;
};

// program: a path; arguments: appended to the command line as they are;
// environment: "NAME=value ..." or "-u NAME" words for env(1), may be empty.
// setup: shell commands run first in the same shell (limits, ignored
// signals, which the program inherits), may be empty; feeder: a shell
// command whose output is piped in instead of the script, may be empty.
ProgramRun run_program(const std::string &program, const std::string &arguments,
                       const std::string &script, const std::string &environment = "",
                       const std::string &setup = "", const std::string &feeder = "");

// A program started with its script and left running, so that a test can
// act on it (signal it) once it has reached a condition.
struct StartedProgram {
    int pid;           // negative once it has ended
    int ended_status;  // as waitpid gave it
    std::string files; // its input and output files, without the extension
};
// As run_program without a feeder; setup runs in the shell that then
// becomes the program, so pid is the program's.
StartedProgram start_program(const std::string &program, const std::string &arguments,
                             const std::string &script, const std::string &environment = "",
                             const std::string &setup = "");
// Whether it is still running (0 once it has ended: finish_program tells how).
int program_running(StartedProgram *program);
// Waits for it to end and collects what it did.
ProgramRun finish_program(StartedProgram *program);

// The headless program with an optional --seed.
ProgramRun run_headless(const std::string &script, long long seed = -1);
// The headless program after shell setup commands, its script from a feeder.
ProgramRun run_headless_in_shell(const std::string &setup, const std::string &feeder,
                                 const std::string &script = "");

// A scratch folder of this test program, and the whole content of a file.
std::string scratch_path(const std::string &name);
std::string read_file(const std::string &path);

// An empty scratch folder; one holding one file, "old", of mode 0600; and the
// names in a folder, one a line, as ls -A lists them.
std::string fresh_folder(const std::string &name);
std::string folder_with_old_file(const std::string &name, const std::string &file);
std::string listing(const std::string &folder);
