// SPDX-License-Identifier: MIT
#include "hamlog/text_column.h"

#include <cstdlib>

#include <algorithm>

namespace ruskel {

void TextColumn::allocate(int32_t size) {
    const auto n = static_cast<size_t>(size > 0 ? size : 0);
    std::vector<char16_t>().swap(m_text);
    m_starts.assign(n, 0);
    m_lengths.assign(n, 0);
    m_allocated = true;
    ++m_allocations;
}

void TextColumn::release() {
    std::vector<char16_t>().swap(m_text);
    std::vector<uint32_t>().swap(m_starts);
    std::vector<uint16_t>().swap(m_lengths);
    m_allocated = false;
}

void TextColumn::set(int32_t index, QStringView text) {
    if (index < 1 || index > size()) [[unlikely]]
        std::abort();
    const auto i = static_cast<size_t>(index - 1);
    const qsizetype length = std::min(text.size(), max_length);
    m_starts[i] = static_cast<uint32_t>(m_text.size());
    m_lengths[i] = static_cast<uint16_t>(length);
    m_text.insert(m_text.end(), text.utf16(), text.utf16() + length);
}

} // namespace ruskel
