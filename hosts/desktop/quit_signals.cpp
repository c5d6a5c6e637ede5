// The quit signals' handler does only what is safe inside a signal handler:
// it counts, or, while a foreign loop runs, ends the process with _exit.
#include "hosts/desktop/quit_signals.h"

#include <csignal>
#include <unistd.h>

static volatile sig_atomic_t signals_received = 0;
static volatile sig_atomic_t exit_at_once = 0;
static sig_atomic_t signals_taken = 0;

static void on_quit_signal(int number) {
    if (exit_at_once) {
        _exit(128 + number);
    }
    signals_received = signals_received + 1;
}

void catch_quit_signals() {
    struct sigaction action = {};
    action.sa_handler = on_quit_signal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a wait the signal interrupts returns early.
    action.sa_flags = 0;
    const int numbers[] = {SIGTERM, SIGINT, SIGHUP};
    for (int number : numbers) {
        sigaction(number, &action, NULL);
    }
}

int quit_signal_waiting() {
    return signals_received != signals_taken;
}

void take_quit_signal() {
    signals_taken = signals_received;
}

void end_at_once_on_quit_signal(int at_once) {
    exit_at_once = at_once;
}
