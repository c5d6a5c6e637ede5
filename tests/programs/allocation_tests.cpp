// No allocation per frame or per tick: heap calls are counted while the
// renderers, discovery, the autopilot step and whole frame ticks on our Win32
// layer run. operator new is replaced here; malloc, calloc and realloc are
// wrapped at link time (-Wl,--wrap), which covers every call from our code.
#include "autopilot/autopilot.h"
#include "render/escape_lanes.h"
#include "render/render.h"
#include "shell/shell.h"
#include "view/random.h"
#include "hosts/quiet/quiet_host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

// Volatile: the compiler takes malloc for its builtin, which reads no counter.
static volatile int counting = 0;
static volatile long heap_calls = 0;

extern "C" void *__real_malloc(size_t size);
extern "C" void *__real_calloc(size_t count, size_t size);
extern "C" void *__real_realloc(void *memory, size_t size);

extern "C" void *__wrap_malloc(size_t size) {
    heap_calls += counting;
    return __real_malloc(size);
}

extern "C" void *__wrap_calloc(size_t count, size_t size) {
    heap_calls += counting;
    return __real_calloc(count, size);
}

extern "C" void *__wrap_realloc(void *memory, size_t size) {
    heap_calls += counting;
    return __real_realloc(memory, size);
}

static void *counted_new(size_t size) {
    heap_calls += counting;
    void *memory = __real_malloc(size == 0 ? 1 : size);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    return memory;
}

void *operator new(size_t size) {
    return counted_new(size);
}

void *operator new[](size_t size) {
    return counted_new(size);
}

void *operator new(size_t size, const std::nothrow_t &) noexcept {
    heap_calls += counting;
    return __real_malloc(size == 0 ? 1 : size);
}

void *operator new[](size_t size, const std::nothrow_t &) noexcept {
    heap_calls += counting;
    return __real_malloc(size == 0 ? 1 : size);
}

void operator delete(void *memory) noexcept {
    std::free(memory);
}

void operator delete[](void *memory) noexcept {
    std::free(memory);
}

void operator delete(void *memory, size_t) noexcept {
    std::free(memory);
}

void operator delete[](void *memory, size_t) noexcept {
    std::free(memory);
}

namespace {

// Heap calls made by f, once the program is up.
template <typename F> long heap_calls_of(F f) {
    heap_calls = 0;
    counting = 1;
    f();
    counting = 0;
    return heap_calls;
}

class NoAllocation : public ::testing::Test {
  protected:
    void SetUp() override {
        fix_calendar_time(1766400000u);
        window_ = quiet_window(); // creation allocates the frames and the surface
    }

    void TearDown() override {
        show_julia = 0;
        escape_path_force(-1);
        unfix_calendar_time();
    }

    HWND window_ = nullptr;
};

// The counter itself works: a test that could not fail would show nothing.
TEST_F(NoAllocation, TheCounterSeesAllocations) {
    EXPECT_GT(heap_calls_of([] { delete new int(1); }), 0);
    static void *volatile kept = nullptr;
    EXPECT_GT(heap_calls_of([] { kept = std::malloc(16); }), 0);
    std::free(kept);
}

// Every renderer on every path, both rules and all schemes, discovery that
// succeeds and discovery that fails after all its probes.
TEST_F(NoAllocation, RenderersAndDiscoveryAllocateNothing) {
    for (int path = 0; path <= escape_path_avx512; ++path) {
        if (!escape_path_force(path)) {
            continue;
        }
        EXPECT_EQ(heap_calls_of([] {
                      for (int i = 0; i < 12; ++i) {
                          circle_bailout = i % 2;
                          palette_index = i % 6;
                          render_mandel();
                          render_julia();
                      }
                  }),
                  0)
            << "path " << path;
    }
    escape_path_force(-1);
    view = {5.0f, -5.0f, 4.0f, -4.0f};
    step_x = 10.0 / frame_width;
    step_y = 8.0 / frame_height;
    circle_bailout = 1;
    render_mandel();
    EXPECT_EQ(heap_calls_of([] { discover_target(10.0f, 8.0f); }), 0);
    view = {-0.1f, -0.2f, 0.05f, -0.05f};
    step_x = 0.1 / frame_width;
    step_y = 0.1 / frame_height;
    render_mandel();
    EXPECT_EQ(heap_calls_of([] { discover_target(0.1f, 0.1f); }), 0);
    EXPECT_EQ(target_depth, 0); // it did fail
}

// Whole ticks while roaming, with the Julia frame shown for half of them.
TEST_F(NoAllocation, FrameTicksAllocateNothing) {
    view_init();
    for (int i = 0; i < 3; ++i) {
        frame_tick(window_); // first use of the lazily filled tables
    }
    HWND window = window_;
    EXPECT_EQ(heap_calls_of([window] {
                  for (int i = 0; i < 300; ++i) {
                      show_julia = (i / 50) % 2;
                      frame_tick(window);
                  }
              }),
              0);
}

} // namespace
