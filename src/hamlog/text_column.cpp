// SPDX-License-Identifier: MIT
#include "hamlog/text_column.h"

#include <cstdlib>
#include <cstring>

#include <algorithm>
#include <functional>
#include <new>
#include <utility>

namespace ruskel {

TextBlock::TextBlock(const TextBlock& other) {
    append(other.m_data, other.m_size);
}

TextBlock& TextBlock::operator=(const TextBlock& other) {
    if (this != &other) {
        TextBlock copy(other);
        *this = std::move(copy);
    }
    return *this;
}

TextBlock::TextBlock(TextBlock&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_capacity(std::exchange(other.m_capacity, 0)) {}

TextBlock& TextBlock::operator=(TextBlock&& other) noexcept {
    if (this != &other) {
        std::free(m_data);
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
    }
    return *this;
}

// realloc keeps the texts and, when the block shrinks, keeps them where they are.
void TextBlock::resize_room(size_t units) {
    if (units == 0) {
        clear();
        return;
    }
    if (units > SIZE_MAX / sizeof(char16_t))
        throw std::bad_alloc();
    void* moved = std::realloc(m_data, units * sizeof(char16_t));
    if (moved == nullptr)
        throw std::bad_alloc();
    m_data = static_cast<char16_t*>(moved);
    m_capacity = units;
}

void TextBlock::append_growing(const char16_t* units, size_t n) {
    // A text taken from this block itself moves with it.
    const std::less<const char16_t*> before;
    const bool own = m_data != nullptr && !before(units, m_data) && before(units, m_data + m_size);
    const size_t at = own ? static_cast<size_t>(units - m_data) : 0;
    make_room(n);
    if (own)
        units = m_data + at;
    std::memmove(m_data + m_size, units, n * sizeof(char16_t));
    m_size += n;
}

void TextBlock::make_room(size_t n) {
    if (n > SIZE_MAX - m_size)
        throw std::bad_alloc();
    resize_room(std::max(m_size + n, m_capacity * 2));
}

void TextBlock::reserve(size_t units) {
    if (units > m_capacity)
        resize_room(units);
}

void TextBlock::shrink_to_fit() {
    if (m_capacity > m_size)
        resize_room(m_size);
}

void TextBlock::clear() {
    std::free(m_data);
    m_data = nullptr;
    m_size = 0;
    m_capacity = 0;
}

void TextColumn::allocate(int32_t size) {
    const auto n = static_cast<size_t>(size > 0 ? size : 0);
    release();
    // Fresh storage each time: the zeros it comes with are the empty rows.
    m_starts.resize(n);
    m_lengths.resize(n);
    m_allocated = true;
    ++m_allocations;
}

void TextColumn::release() {
    m_text.clear();
    decltype(m_starts)().swap(m_starts);
    decltype(m_lengths)().swap(m_lengths);
    m_allocated = false;
}

} // namespace ruskel
