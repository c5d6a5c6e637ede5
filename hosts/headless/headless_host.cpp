// What the headless host provides the layer: a screenless window whose
// messages come from the script, and a message box that is printed.
#include "hosts/headless/headless.h"

#include "hosts/screenless/screenless.h"

#include <cstdio>
#include <cstring>

void host_wait_input(int, uint64_t) {
    run_script_until_message();
}

// The box is printed, caption first, then each line of the text after a
// '|', and dismissed at once.
int WINAPI MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT) {
    std::printf("MessageBoxA %s\n", caption != NULL ? caption : "");
    const char *line = text != NULL ? text : "";
    for (;;) {
        const char *end = std::strchr(line, '\n');
        if (end == NULL) {
            std::printf("|%s\n", line);
            break;
        }
        std::printf("|%.*s\n", static_cast<int>(end - line), line);
        line = end + 1;
    }
    flush_standard_output();
    return IDOK;
}

void WINAPI Sleep(DWORD) {}
