// /proc/self/maps names the mappings; mincore says which pages are resident
// (an untouched page is never read, so it is not brought in); madvise's
// MADV_DONTNEED drops a page of private anonymous memory, which then reads
// as zeros.
#include "video/zero_pages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

std::vector<MemoryRange> anonymous_memory() {
    std::vector<MemoryRange> ranges;
    FILE *maps = std::fopen("/proc/self/maps", "r");
    if (maps == nullptr) {
        return ranges;
    }
    char line[512];
    while (std::fgets(line, sizeof line, maps) != nullptr) {
        unsigned long start = 0, end = 0, inode = 0;
        char permissions[8] = {};
        int path_at = 0;
        if (std::sscanf(line, "%lx-%lx %7s %*s %*s %lu %n", &start, &end, permissions, &inode,
                        &path_at) < 4) {
            continue;
        }
        const char *path = line + path_at;
        const bool anonymous =
            inode == 0 && (*path == '\n' || *path == '\0' || std::strncmp(path, "[heap]", 6) == 0);
        if (anonymous && std::strcmp(permissions, "rw-p") == 0) {
            ranges.push_back(MemoryRange{start, end});
        }
    }
    std::fclose(maps);
    return ranges;
}

namespace {

// The parts of `range` outside every range of `before` (sorted by start, as
// the maps list them, and not overlapping).
void new_parts(MemoryRange range, const std::vector<MemoryRange> &before,
               std::vector<MemoryRange> *parts) {
    uintptr_t from = range.start;
    for (const MemoryRange &old : before) {
        if (old.end <= from || old.start >= range.end) {
            continue;
        }
        if (old.start > from) {
            parts->push_back(MemoryRange{from, old.start});
        }
        from = std::max(from, old.end);
    }
    if (from < range.end) {
        parts->push_back(MemoryRange{from, range.end});
    }
}

// Any page is read, the padding around a sanitizer's blocks too.
__attribute__((no_sanitize("address"))) bool all_zeros(const unsigned char *page, size_t size) {
    const uint64_t *words = reinterpret_cast<const uint64_t *>(page);
    uint64_t any = 0;
    for (size_t i = 0; i < size / sizeof(uint64_t); ++i) {
        any |= words[i];
    }
    return any == 0;
}

size_t release_in(MemoryRange range, size_t page) {
    const size_t pages = (range.end - range.start) / page;
    std::vector<unsigned char> resident(pages);
    void *start = reinterpret_cast<void *>(range.start);
    if (pages == 0 || mincore(start, range.end - range.start, resident.data()) != 0) {
        return 0;
    }
    size_t released = 0;
    size_t run = 0; // zero pages before page i not handed back yet
    for (size_t i = 0; i <= pages; ++i) {
        const bool zero =
            i < pages && (resident[i] & 1) != 0 &&
            all_zeros(reinterpret_cast<const unsigned char *>(range.start + i * page), page);
        if (zero) {
            ++run;
            continue;
        }
        if (run > 0 && madvise(reinterpret_cast<void *>(range.start + (i - run) * page), run * page,
                               MADV_DONTNEED) == 0) {
            released += run * page;
        }
        run = 0;
    }
    return released;
}

} // namespace

size_t release_zero_pages(const std::vector<MemoryRange> &before) {
    const long page = sysconf(_SC_PAGESIZE);
    if (page <= 0) {
        return 0;
    }
    std::vector<MemoryRange> parts;
    for (const MemoryRange &range : anonymous_memory()) {
        new_parts(range, before, &parts);
    }
    size_t released = 0;
    for (const MemoryRange &part : parts) {
        released += release_in(part, static_cast<size_t>(page));
    }
    return released;
}
