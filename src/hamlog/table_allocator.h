// SPDX-License-Identifier: MIT
#pragma once
// Storage for the program's tables. Most tables are allocated at their configured capacity
// before anything is read, and many are never filled to it. The system hands out fresh memory
// as pages that cost nothing until a byte of them is written, so a table of elements whose
// empty value is all zero bytes is taken zeroed from the system and its elements are not written
// when it is made: only the rows that are filled are ever touched.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

namespace ruskel {

// True for an element type whose empty value (T{}) is all zero bytes and which may be used
// from zeroed memory without being constructed. A type opts in by specialising this next to
// its definition; a test checks each one.
template <typename T> inline constexpr bool zero_bytes_are_empty = std::is_arithmetic_v<T>;
// An empty QString is a null pointer, a null data pointer and a zero size, and destroying one
// frees nothing, so a table of texts (the status text of every place) costs no page until a
// text is set in it.
template <> inline constexpr bool zero_bytes_are_empty<QString> = true;

namespace table_memory {
// Zeroed memory of at least this many bytes is mapped from the system on its own: calloc
// clears a block it takes from the heap, which writes every page of it.
inline constexpr size_t mapped_from = 16 * 1024;
// Memory of at least this many bytes that is written whole is mapped with its pages given.
inline constexpr size_t given_pages_from = 256 * 1024;
// Zeroed memory whose pages are written only when used; throws std::bad_alloc.
void* zeroed(size_t bytes);
void give_back_zeroed(void* p, size_t bytes) noexcept;
// Memory every byte of which is about to be written; throws std::bad_alloc.
void* written(size_t bytes);
void give_back_written(void* p, size_t bytes) noexcept;

} // namespace table_memory

// The allocator of a table. Only fresh storage is value-initialised through it (a table is
// sized once and never shrinks and grows again), so the zeros it comes with are the elements.
template <typename T> class TableAllocator {
public:
    using value_type = T;

    TableAllocator() = default;
    template <typename U> TableAllocator(const TableAllocator<U>&) noexcept {}

    T* allocate(size_t n) {
        static_assert(!zero_bytes_are_empty<T> || std::is_same_v<T, QString> ||
                      (std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>));
        if (n > SIZE_MAX / sizeof(T))
            throw std::bad_array_new_length();
        if constexpr (zero_bytes_are_empty<T>)
            return static_cast<T*>(table_memory::zeroed(n * sizeof(T)));
        return static_cast<T*>(table_memory::written(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) noexcept {
        if constexpr (zero_bytes_are_empty<T>)
            table_memory::give_back_zeroed(p, n * sizeof(T));
        else
            table_memory::give_back_written(p, n * sizeof(T));
    }

    template <typename U, typename... Args> void construct(U* p, Args&&... args) {
        if constexpr (sizeof...(Args) == 0 && zero_bytes_are_empty<U>)
            return; // the zeroed storage already holds the empty value
        else
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    friend bool operator==(const TableAllocator&, const TableAllocator&) { return true; }
};

} // namespace ruskel
