// index.html: the program as a web page. The page passes its query
// (?seed=N, ?paused) as the command line, and --replay when it opens a shared
// session (the clock stands still until the replay is over).
#include "hosts/web/web_host.h"

#include "hosts/common/seed_option.h"

#include <string>

int web_box_open = 0;
int web_paused = 0;
int web_paused_by_page = 0;

// The page's modal box: the program waits in it, and so does the picture.
int WINAPI MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT) {
    web_box_open = 1;
    zq_web_message_box(caption != NULL ? caption : "", text != NULL ? text : "");
    web_box_open = 0;
    return IDOK;
}

void WINAPI Sleep(DWORD milliseconds) {
    zq_web_pause(static_cast<double>(milliseconds));
}

static const char *take_paused(const char *, void *) {
    web_paused = 1;
    web_paused_by_page = 1;
    return NULL;
}

// A shared session: the clock stands still until its replay is over.
static int replay_requested = 0;
static const char *take_replay(const char *, void *) {
    web_paused = 1;
    replay_requested = 1;
    return NULL;
}

int main(int argc, char **argv) {
    const CommandLineOption options[] = {
        seed_option,
        {"--paused", 0, NULL, "ticks only on request", take_paused},
        {"--replay", 0, NULL, "a shared session is replayed first", take_replay}};
    CommandLine line = {};
    line.program = "index.html";
    line.synopsis = "[?seed=N] [?paused]";
    line.description = "The page's query, as the command line.";
    line.options = options;
    line.option_count = sizeof options / sizeof options[0];
    const CommandLineReading reading = read_command_line(line, argc, argv);
    if (reading.answer != COMMAND_LINE_RUN) {
        const std::string why =
            "The page takes ?seed=N and ?paused (" +
            (reading.problem.empty() ? std::string("no help here") : reading.problem) + ").";
        zq_web_ended(2, why.c_str());
        return 2;
    }
    std::string problem;
    if (replay_requested && !load_shared_session(&problem)) {
        const std::string why =
            "The shared session in this address cannot be replayed: " + problem + ".";
        zq_web_ended(2, why.c_str());
        return 2;
    }
    start_session_recording();
    const int status = start_win_main(NULL);
    zq_web_ended(status, "");
    return status;
}
