// A fixture that puts the view state where a fresh start leaves it, with a
// fixed calendar time so every run draws the same random numbers.
#pragma once

#include "autopilot/autopilot.h"
#include "render/render.h"
#include "view/random.h"
#include "view/view.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

class CoreTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};

// Every variable back to its value after start-up's view_init (frames kept).
void restore_start_state(uint32_t seed = 12345);

// Fills mandel_counts with one value.
void fill_counts(int value);

// Sets the count of pixel (column, storage row).
void set_count(int column, int row, int value);

int16_t count_at(int column, int row);

::testing::AssertionResult same_rect(const ViewRect &a, const ViewRect &b);

// Bit-exact float comparison that also equates two NaNs of any payload.
bool same_float(float a, float b);
