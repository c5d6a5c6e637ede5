// Pages handed back read as zeros and are no longer resident; a page with
// any byte set, and memory mapped before the snapshot, stay as they were.
#include "video/zero_pages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace {

struct Mapping {
    unsigned char *bytes;
    size_t size;
    explicit Mapping(size_t pages) : size(pages * sysconf(_SC_PAGESIZE)) {
        void *at = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        bytes = at == MAP_FAILED ? nullptr : static_cast<unsigned char *>(at);
    }
    ~Mapping() {
        if (bytes != nullptr) {
            munmap(bytes, size);
        }
    }
};

std::vector<bool> resident_pages(const Mapping &mapping) {
    const size_t page = sysconf(_SC_PAGESIZE);
    std::vector<unsigned char> flags(mapping.size / page);
    EXPECT_EQ(mincore(mapping.bytes, mapping.size, flags.data()), 0);
    std::vector<bool> resident;
    for (unsigned char flag : flags) {
        resident.push_back((flag & 1) != 0);
    }
    return resident;
}

} // namespace

TEST(ZeroPages, OnlyTouchedPagesOfZerosMappedSinceTheSnapshotAreHandedBack) {
    const size_t page = sysconf(_SC_PAGESIZE);
    Mapping old_memory(4);
    ASSERT_NE(old_memory.bytes, nullptr);
    std::memset(old_memory.bytes, 0, old_memory.size);
    const std::vector<MemoryRange> before = anonymous_memory();
    ASSERT_FALSE(before.empty());

    // 16 pages, as a library's zeroed buffer: all written with zeros, then
    // a byte set in pages 3 and 9 (the last byte of 9), page 12 set and
    // zeroed again, pages 14 and 15 never touched.
    Mapping fresh(16);
    ASSERT_NE(fresh.bytes, nullptr);
    std::memset(fresh.bytes, 0, 14 * page);
    fresh.bytes[3 * page + 100] = 7;
    fresh.bytes[10 * page - 1] = 9;
    fresh.bytes[12 * page] = 1;
    fresh.bytes[12 * page] = 0;

    const size_t released = release_zero_pages(before);
    // Pages 0-2, 4-8, 10-13 of the fresh mapping at least (other memory of
    // the process mapped since may add some).
    EXPECT_GE(released, 12 * page);
    const std::vector<bool> resident = resident_pages(fresh);
    for (size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(resident[i], i == 3 || i == 9) << "page " << i;
    }
    EXPECT_EQ(fresh.bytes[3 * page + 100], 7);
    EXPECT_EQ(fresh.bytes[10 * page - 1], 9);
    for (size_t i = 0; i < fresh.size; ++i) {
        if (i != 3 * page + 100 && i != 10 * page - 1) {
            ASSERT_EQ(fresh.bytes[i], 0) << "byte " << i;
        }
    }
    // A page handed back is written again as any other.
    fresh.bytes[page] = 5;
    EXPECT_EQ(fresh.bytes[page], 5);
    // The memory mapped before the snapshot keeps its pages.
    const std::vector<bool> old_resident = resident_pages(old_memory);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(old_resident[i]) << "old page " << i;
    }
}
