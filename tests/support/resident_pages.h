// SPDX-License-Identifier: MIT
#pragma once
// How much of a block of memory the system has given pages to, for tests of tables that must
// not touch memory they do not use.

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ruskel::test {

inline size_t page_bytes() {
    return static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

inline size_t pages_of(size_t bytes) {
    return (bytes + page_bytes() - 1) / page_bytes();
}

// Pages of [p, p + bytes) that are in memory; p need not be page aligned.
inline size_t resident_pages(const void* p, size_t bytes) {
    const auto start = reinterpret_cast<uintptr_t>(p) & ~(page_bytes() - 1);
    const size_t length = reinterpret_cast<uintptr_t>(p) + bytes - start;
    std::vector<unsigned char> pages(pages_of(length));
    if (mincore(reinterpret_cast<void*>(start), length, pages.data()) != 0)
        return SIZE_MAX;
    size_t resident = 0;
    for (unsigned char page : pages)
        resident += page & 1u;
    return resident;
}

// Page faults of this process so far that needed no reading from disk.
inline long minor_faults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

} // namespace ruskel::test
