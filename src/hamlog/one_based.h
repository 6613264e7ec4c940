// SPDX-License-Identifier: MIT
#pragma once
// The program's tables are numbered from 1, as the HAMLOG files count their records.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace ruskel {

template <typename T> class OneBased {
public:
    OneBased() = default;
    explicit OneBased(int32_t size) : m_items(static_cast<size_t>(size > 0 ? size : 0)) {}

    // Discards every element and makes the table 1..size, every element empty.
    void allocate(int32_t size) {
        m_items.assign(static_cast<size_t>(size > 0 ? size : 0), T{});
        m_allocated = true;
        ++m_allocations;
    }
    // Releases the elements and the table itself.
    void release() {
        std::vector<T>().swap(m_items);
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
    void check(int32_t index) const {
        if (index < 1 || static_cast<size_t>(index) > m_items.size()) [[unlikely]]
            std::abort();
    }

    std::vector<T> m_items;
    bool m_allocated = false;
    int m_allocations = 0;
};

} // namespace ruskel
