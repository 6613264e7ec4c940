// SPDX-License-Identifier: MIT
#pragma once
// The program's tables are numbered from 1, as the HAMLOG files count their records.

#include "hamlog/table_allocator.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace ruskel {

template <typename T> class OneBased {
public:
    OneBased() = default;
    explicit OneBased(int32_t size) : m_items(static_cast<size_t>(size > 0 ? size : 0)) {}

    // Discards every element and makes the table 1..size, every element empty. The table is
    // always fresh storage, so elements that are zero when empty are not written here.
    void allocate(int32_t size) {
        release();
        Items fresh;
        fresh.resize(count_of(size));
        take(fresh);
    }
    // Discards every element and makes the table 1..size, element k first made empty and then
    // filled by fill(k, element) in order, so that each row is written while its memory is at
    // hand instead of the whole table being cleared first. Once fill returns false, the rest
    // of the rows stay empty and the result is false.
    template <typename Fill> bool allocate_filled(int32_t size, Fill fill) {
        release();
        Items fresh;
        const size_t n = count_of(size);
        fresh.reserve(n);
        bool filled = true;
        static const T empty{};
        for (size_t i = 0; i < n; ++i) {
            // Copied from one empty element: cheaper than making each one empty anew.
            T& item = fresh.emplace_back(empty);
            if (filled)
                filled = fill(static_cast<int32_t>(i + 1), item);
        }
        take(fresh);
        return filled;
    }
    // Releases the elements and the table itself.
    void release() {
        Items().swap(m_items);
        m_allocated = false;
    }
    bool allocated() const { return m_allocated; }
    // How often the table was allocated: each table is sized once per run, so more than one
    // means memory was given out twice.
    int allocations() const { return m_allocations; }

    int32_t size() const { return static_cast<int32_t>(m_items.size()); }
    // The index is checked in every build, not only with asserts on: an index outside the
    // table stops the program at once instead of reading or writing another object's memory.
    T& operator[](int32_t index) {
        check(index);
        return m_items[static_cast<size_t>(index - 1)];
    }
    const T& operator[](int32_t index) const {
        check(index);
        return m_items[static_cast<size_t>(index - 1)];
    }
    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    using Items = std::vector<T, TableAllocator<T>>;

    static size_t count_of(int32_t size) { return static_cast<size_t>(size > 0 ? size : 0); }
    void take(Items& fresh) {
        m_items.swap(fresh);
        m_allocated = true;
        ++m_allocations;
    }
    void check(int32_t index) const {
        if (index < 1 || static_cast<size_t>(index) > m_items.size()) [[unlikely]]
            std::abort();
    }

    Items m_items;
    bool m_allocated = false;
    int m_allocations = 0;
};

} // namespace ruskel
