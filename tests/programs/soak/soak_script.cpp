// Writes a seeded script of mixed commands for the headless program, to run
// it for a long time through everything a user can do: zoom keys held until
// single precision runs out, zooming out until infinities and NaNs, Escape in
// both modes, palette and mode storms, the Julia view on and off, clicks and
// resizes anywhere, and the coordinates box.
//
// Usage: soak_script COMMANDS [SEED]
#include <cstdint>
#include <cstdio>
#include <cstdlib>

static uint64_t soak_random_state = 1;

static uint32_t next_random(uint32_t bound) {
    soak_random_state = soak_random_state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(soak_random_state >> 33) % bound;
}

static long commands_left = 0;

static void emit(const char *format, long a = 0, long b = 0) {
    if (commands_left <= 0) {
        return;
    }
    std::printf(format, a, b);
    std::putchar('\n');
    --commands_left;
}

// A burst of one key, as auto-repeat sends it while the key is held.
static void hold_key(const char *key, long repeats) {
    for (long i = 0; i < repeats; ++i) {
        emit(key);
    }
}

static void one_episode() {
    switch (next_random(12)) {
    case 0: // manual mode, zoom in until the view stops shrinking
        emit("key Space");
        hold_key("key Z", 60 + next_random(80));
        emit("state");
        emit("key Esc");
        break;
    case 1: // manual mode, zoom out past the float range
        emit("key A");
        hold_key("key X", 200 + next_random(200));
        emit("state");
        emit("key Esc");
        emit("key Esc");
        break;
    case 2: // palette, stopping-rule and marker storms
        for (long i = 0, n = 5 + next_random(40); i < n; ++i) {
            static const char *const keys[] = {"key C", "key S", "key T", "key 67", "key 83"};
            emit(keys[next_random(5)]);
        }
        break;
    case 3: // Julia view on and off, with ticks between
        emit("key F");
        emit("timer %ld", 1 + next_random(3));
        emit("key F");
        break;
    case 4: // clicks anywhere, in both modes
        emit(next_random(2) ? "lclick %ld %ld" : "rclick %ld %ld", next_random(65536),
             next_random(65536));
        break;
    case 5: { // resizes from 1 x 1 to 65535 x 65535
        static const long sizes[] = {1, 2, 240, 320, 640, 1000, 65535};
        emit("size %ld %ld", sizes[next_random(7)], sizes[next_random(7)]);
        break;
    }
    case 6: // panning by hand
        emit("key Space");
        for (long i = 0, n = 1 + next_random(30); i < n; ++i) {
            static const char *const keys[] = {"key Left", "key Right", "key Up", "key Down",
                                               "key H",    "key J",     "key K",  "key L"};
            emit(keys[next_random(8)]);
        }
        emit("key Space");
        break;
    case 7: // unbound keys and codes outside the table
        emit("key %ld", next_random(256));
        break;
    case 8:
        emit("key D");
        break;
    case 9:
        emit("state");
        break;
    default: // the autopilot roaming on its own
        emit("timer %ld", 1 + next_random(8));
        break;
    }
}

int main(int argc, char **argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: soak_script COMMANDS [SEED]\n");
        return 2;
    }
    commands_left = std::strtol(argv[1], nullptr, 10);
    soak_random_state = argc == 3 ? std::strtoull(argv[2], nullptr, 10) : 1;
    // The last command shows that the program still answers.
    long body = commands_left - 1;
    commands_left = body;
    while (commands_left > 0) {
        one_episode();
    }
    commands_left = 1;
    emit("state");
    return 0;
}
