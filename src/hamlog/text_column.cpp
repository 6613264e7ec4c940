// SPDX-License-Identifier: MIT
#include "hamlog/text_column.h"

#include <cstdlib>
#include <cstring>

#include <algorithm>
#include <functional>
#include <new>
#include <utility>

namespace ruskel {

template <typename Unit> BasicTextBlock<Unit>::BasicTextBlock(const BasicTextBlock& other) {
    append(other.m_data, other.m_size);
}

template <typename Unit>
BasicTextBlock<Unit>& BasicTextBlock<Unit>::operator=(const BasicTextBlock& other) {
    if (this != &other) {
        BasicTextBlock copy(other);
        *this = std::move(copy);
    }
    return *this;
}

template <typename Unit>
BasicTextBlock<Unit>::BasicTextBlock(BasicTextBlock&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_capacity(std::exchange(other.m_capacity, 0)) {}

template <typename Unit>
BasicTextBlock<Unit>& BasicTextBlock<Unit>::operator=(BasicTextBlock&& other) noexcept {
    if (this != &other) {
        std::free(m_data);
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
    }
    return *this;
}

// realloc keeps the texts and, when the block shrinks, keeps them where they are.
template <typename Unit> void BasicTextBlock<Unit>::resize_room(size_t units) {
    if (units == 0) {
        clear();
        return;
    }
    if (units > SIZE_MAX / sizeof(Unit))
        throw std::bad_alloc();
    void* moved = std::realloc(m_data, units * sizeof(Unit));
    if (moved == nullptr)
        throw std::bad_alloc();
    m_data = static_cast<Unit*>(moved);
    m_capacity = units;
}

template <typename Unit> void BasicTextBlock<Unit>::append_growing(const Unit* units, size_t n) {
    // A text taken from this block itself moves with it.
    const std::less<const Unit*> before;
    const bool own = m_data != nullptr && !before(units, m_data) && before(units, m_data + m_size);
    const size_t at = own ? static_cast<size_t>(units - m_data) : 0;
    make_room(n);
    if (own)
        units = m_data + at;
    std::memmove(m_data + m_size, units, n * sizeof(Unit));
    m_size += n;
}

template <typename Unit> void BasicTextBlock<Unit>::make_room(size_t n) {
    if (n > SIZE_MAX - m_size)
        throw std::bad_alloc();
    resize_room(std::max(m_size + n, m_capacity * 2));
}

template <typename Unit> void BasicTextBlock<Unit>::reserve(size_t units) {
    if (units > m_capacity)
        resize_room(units);
}

template <typename Unit> void BasicTextBlock<Unit>::shrink_to_fit() {
    if (m_capacity > m_size)
        resize_room(m_size);
}

template <typename Unit> void BasicTextBlock<Unit>::clear() {
    std::free(m_data);
    m_data = nullptr;
    m_size = 0;
    m_capacity = 0;
}

template class BasicTextBlock<char16_t>;
template class BasicTextBlock<char>;

template <typename Unit> void TextRows<Unit>::allocate(int32_t size) {
    const auto n = static_cast<size_t>(size > 0 ? size : 0);
    release();
    // Fresh storage each time: the zeros it comes with are the empty rows.
    m_starts.resize(n);
    m_lengths.resize(n);
    m_allocated = true;
    ++m_allocations;
}

template <typename Unit> void TextRows<Unit>::release() {
    m_text.clear();
    decltype(m_starts)().swap(m_starts);
    decltype(m_lengths)().swap(m_lengths);
    m_allocated = false;
}

template class TextRows<char16_t>;
template class TextRows<char>;

void Cp932Column::set(int32_t index, QStringView text) {
    set_bytes(index, to_cp932_within(text, max_length));
}

} // namespace ruskel
