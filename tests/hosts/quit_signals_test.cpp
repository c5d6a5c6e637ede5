// The desktop program's quit signals: counted for the message loop to take,
// or, while a foreign box loop runs, ending the process at once.
#include "hosts/desktop/quit_signals.h"

#include <gtest/gtest.h>

#include <csignal>

TEST(QuitSignals, EachIsCountedUntilTaken) {
    catch_quit_signals();
    for (int number : {SIGTERM, SIGINT, SIGHUP}) {
        EXPECT_FALSE(quit_signal_waiting()) << number;
        raise(number);
        EXPECT_TRUE(quit_signal_waiting()) << number;
        take_quit_signal();
    }
    EXPECT_FALSE(quit_signal_waiting());
}

TEST(QuitSignalsDeathTest, EndTheProcessAtOnceWhileAForeignLoopRuns) {
    for (int number : {SIGTERM, SIGINT, SIGHUP}) {
        EXPECT_EXIT(
            {
                catch_quit_signals();
                end_at_once_on_quit_signal(1);
                raise(number);
            },
            testing::ExitedWithCode(128 + number), "")
            << number;
    }
}
