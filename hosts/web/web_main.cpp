// index.html: the program as a web page. The page passes its query
// (?seed=N, ?paused) as the command line, and --replay when it opens a shared
// session (the clock stands still until the replay is over).
#include "hosts/web/web_host.h"

#include "view/random.h"

#include <cstring>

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

int main(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--paused") == 0) {
            web_paused = 1;
            web_paused_by_page = 1;
        } else if (std::strcmp(argv[i], "--replay") == 0) {
            web_paused = 1;
        } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
            uint32_t seed;
            if (!parse_calendar_time(argv[++i], &seed)) {
                zq_web_ended(2, "The seed must be a whole number 0 .. 4294967295.");
                return 2;
            }
            // Every view_init sees this calendar time.
            fix_calendar_time(seed);
        } else {
            zq_web_ended(2, "The page takes ?seed=N and ?paused.");
            return 2;
        }
    }
    start_session_recording();
    const int status = start_win_main(NULL);
    zq_web_ended(status, "");
    return status;
}
