// SPDX-License-Identifier: MIT
#include "hamlog/table_allocator.h"

#include <sys/mman.h>

#include <cstdint>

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

void* written(size_t bytes) {
    if (bytes < given_pages_from) {
        void* p = std::malloc(bytes > 0 ? bytes : 1);
        if (p == nullptr)
            throw std::bad_alloc();
        return p;
    }
    // All of it is written at once, so the system gives it every page in one call instead of
    // one fault per page.
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    return p;
}

void give_back_written(void* p, size_t bytes) noexcept {
    if (bytes < given_pages_from)
        std::free(p);
    else
        munmap(p, bytes);
}

} // namespace ruskel::table_memory
