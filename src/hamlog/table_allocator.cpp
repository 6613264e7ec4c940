// SPDX-License-Identifier: MIT
#include "hamlog/table_allocator.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace ruskel::table_memory {

void* zeroed(size_t bytes) {
    if (bytes < mapped_from) {
        void* p = std::calloc(bytes > 0 ? bytes : 1, 1);
        if (p == nullptr)
            throw std::bad_alloc();
        return p;
    }
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    return p;
}

void give_back_zeroed(void* p, size_t bytes) noexcept {
    if (p == nullptr)
        return;
    if (bytes < mapped_from)
        std::free(p);
    else
        munmap(p, bytes);
}

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23 // Linux 5.14
#endif

void* written(size_t bytes) {
    void* p = std::malloc(bytes > 0 ? bytes : 1);
    if (p == nullptr)
        throw std::bad_alloc();
    if (bytes >= given_pages_from) {
        // All of it is written at once, so the system is asked for every page in one call
        // instead of one fault per page; pages the block already has are left as they are.
        // An older system refuses the call, and the pages come with the writing.
        const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
        const auto start = reinterpret_cast<uintptr_t>(p);
        const auto first = (start + page - 1) & ~(page - 1);
        const auto end = (start + bytes) & ~(page - 1);
        if (end > first)
            (void)madvise(static_cast<char*>(p) + (first - start), end - first,
                          MADV_POPULATE_WRITE);
    }
    return p;
}

void give_back_written(void* p, size_t) noexcept {
    std::free(p);
}

} // namespace ruskel::table_memory
