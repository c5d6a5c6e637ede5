// Memory a library reserved and zeroed but does not use: libvpx's VP9
// encoder zeroes, when it starts, a token buffer for the worst frame it
// could ever meet (three tokens a pixel, 16 bytes each: 133 MB at
// 1920 x 1440), of which a frame of ours fills a small part. Pages that hold
// only zeros can be handed back to the system, and read as zeros again (a
// write gets a fresh page), so nothing the library sees changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The private anonymous memory mapped into the process now (its heap and
// the large blocks malloc maps), as address ranges.
struct MemoryRange {
    uintptr_t start;
    uintptr_t end;
};
std::vector<MemoryRange> anonymous_memory();

// Hands back the resident pages that hold only zeros, in the anonymous
// memory mapped since `before` was taken (what a library allocated in
// between). No other thread may write to that memory meanwhile. Returns the
// bytes handed back.
size_t release_zero_pages(const std::vector<MemoryRange> &before);
