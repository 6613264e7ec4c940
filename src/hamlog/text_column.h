// SPDX-License-Identifier: MIT
#pragma once
// A column of texts numbered from 1, one per contact (the QTH and the remarks lines). The texts
// lie one after the other in one block, and each row keeps where its text starts and how long
// it is, so a log of 300,000 contacts holds its remarks without a heap block per text.

#include "hamlog/table_allocator.h"
#include "text/cp932.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace ruskel {

// The block of texts of one column. Room taken ahead is given back where it lies (the block
// shrinks in place), so that the texts are not copied into a block of their own and no fresh
// pages are touched for them a second time.
class TextBlock {
public:
    TextBlock() = default;
    TextBlock(const TextBlock& other);
    TextBlock& operator=(const TextBlock& other);
    TextBlock(TextBlock&& other) noexcept;
    TextBlock& operator=(TextBlock&& other) noexcept;
    ~TextBlock() { std::free(m_data); }

    const char16_t* data() const { return m_data; }
    size_t size() const { return m_size; }
    // Appends n code units; throws std::bad_alloc when there is no memory for them.
    void append(const char16_t* units, size_t n) {
        // Within the room taken ahead the block does not move, so a text taken from it stays
        // where it is.
        if (n > m_capacity - m_size) [[unlikely]]
            return append_growing(units, n);
        if (n != 0)
            std::memmove(m_data + m_size, units, n * sizeof(char16_t));
        m_size += n;
    }
    // Where n more code units can be written (throws std::bad_alloc when there is no memory
    // for them); grow(k), k <= n, then keeps the first k of them.
    char16_t* room_for(size_t n) {
        // A column reserved ahead never grows while it is filled.
        if (n > m_capacity - m_size) [[unlikely]]
            make_room(n);
        return m_data + m_size;
    }
    void grow(size_t k) { m_size += k; }
    // Room for `units` code units in all; throws std::bad_alloc when there is none.
    void reserve(size_t units);
    // Gives back the room beyond the texts.
    void shrink_to_fit();
    // Gives back everything.
    void clear();

private:
    void append_growing(const char16_t* units, size_t n);
    void make_room(size_t n);
    void resize_room(size_t units);

    char16_t* m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

class TextColumn {
public:
    // The longest text a row holds; a longer one is cut (a remarks entry has at most 54 bytes).
    static constexpr qsizetype max_length = 0xFFFF;

    // A row as an assignable text: column[k] = text, and read like a QString.
    class Row {
    public:
        Row(TextColumn& column, int32_t index) : m_column(column), m_index(index) {}
        Row& operator=(const QString& text) {
            m_column.set(m_index, text);
            return *this;
        }
        Row& operator=(QStringView text) {
            m_column.set(m_index, text);
            return *this;
        }
        QStringView view() const { return m_column.view(m_index); }
        operator QStringView() const { return view(); }
        operator QString() const { return view().toString(); }
        bool isEmpty() const { return view().isEmpty(); }
        friend bool operator==(const Row& row, QStringView text) { return row.view() == text; }
        friend bool operator==(const Row& row, const QString& text) { return row.view() == text; }

    private:
        TextColumn& m_column;
        int32_t m_index;
    };

    // Discards every text and makes the column 1..size, every row empty.
    void allocate(int32_t size);
    // Releases the rows and the texts.
    void release();
    bool allocated() const { return m_allocated; }
    // How often the column was allocated (once per run).
    int allocations() const { return m_allocations; }
    // The memory of one row besides its text.
    static constexpr size_t row_bytes = sizeof(uint32_t) + sizeof(uint16_t);
    int32_t size() const { return static_cast<int32_t>(m_starts.size()); }

    QStringView view(int32_t index) const {
        // Checked in every build, as the other tables are.
        if (index < 1 || index > size()) [[unlikely]]
            std::abort();
        const auto i = static_cast<size_t>(index - 1);
        return QStringView(m_text.data() + m_starts[i], m_lengths[i]);
    }
    QString operator[](int32_t index) const { return view(index).toString(); }
    Row operator[](int32_t index) { return Row(*this, index); }

    // Sets row index to text. Setting a row again leaves its earlier text unused in the block.
    // Inline: the master reader sets its columns for every entry.
    void set(int32_t index, QStringView text) {
        if (index < 1 || index > size()) [[unlikely]]
            std::abort();
        const auto i = static_cast<size_t>(index - 1);
        const qsizetype length = std::min(text.size(), max_length);
        m_starts[i] = static_cast<uint32_t>(m_text.size());
        m_lengths[i] = static_cast<uint16_t>(length);
        m_text.append(text.utf16(), static_cast<size_t>(length));
    }
    // Sets row index to the code page 932 bytes as text, decoded straight into the block.
    // Inline: the remarks reader sets three rows for every contact.
    void set_decoded(int32_t index, QByteArrayView bytes) {
        if (index < 1 || index > size()) [[unlikely]]
            std::abort();
        const auto i = static_cast<size_t>(index - 1);
        m_starts[i] = static_cast<uint32_t>(m_text.size());
        if (bytes.isEmpty()) {
            m_lengths[i] = 0;
            return;
        }
        // A byte never becomes more than one code unit.
        char16_t* out = m_text.room_for(static_cast<size_t>(bytes.size()));
        const qsizetype length = std::min(from_cp932_into(bytes, out), max_length);
        m_lengths[i] = static_cast<uint16_t>(length);
        m_text.grow(static_cast<size_t>(length));
    }
    // Room for texts of `units` code units in all, taken before a column is filled, and given
    // back once it is: the block then holds exactly the texts.
    void reserve_text(qsizetype units) { m_text.reserve(static_cast<size_t>(units)); }
    void shrink_text() { m_text.shrink_to_fit(); }

private:
    // Zero rows are empty texts, so rows never set are never touched.
    TextBlock m_text;
    std::vector<uint32_t, TableAllocator<uint32_t>> m_starts;
    std::vector<uint16_t, TableAllocator<uint16_t>> m_lengths;
    bool m_allocated = false;
    int m_allocations = 0;
};

} // namespace ruskel
