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
#include <utility>
#include <vector>

namespace ruskel {

// The block of texts of one column, in code units of UTF-16 (char16_t) or bytes of code page 932
// (char). Room taken ahead is given back where it lies (the block shrinks in place), so that the
// texts are not copied into a block of their own and no fresh pages are touched for them a
// second time.
template <typename Unit> class BasicTextBlock {
public:
    BasicTextBlock() = default;
    BasicTextBlock(const BasicTextBlock& other);
    BasicTextBlock& operator=(const BasicTextBlock& other);
    BasicTextBlock(BasicTextBlock&& other) noexcept;
    BasicTextBlock& operator=(BasicTextBlock&& other) noexcept;
    ~BasicTextBlock() { std::free(m_data); }

    const Unit* data() const { return m_data; }
    size_t size() const { return m_size; }
    // Appends n code units; throws std::bad_alloc when there is no memory for them.
    void append(const Unit* units, size_t n) {
        // Within the room taken ahead the block does not move, so a text taken from it stays
        // where it is.
        if (n > m_capacity - m_size) [[unlikely]]
            return append_growing(units, n);
        if (n != 0)
            std::memmove(m_data + m_size, units, n * sizeof(Unit));
        m_size += n;
    }
    // Where n more code units can be written (throws std::bad_alloc when there is no memory
    // for them); grow(k), k <= n, then keeps the first k of them.
    Unit* room_for(size_t n) {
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
    void append_growing(const Unit* units, size_t n);
    void make_room(size_t n);
    void resize_room(size_t units);

    Unit* m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

using TextBlock = BasicTextBlock<char16_t>;
extern template class BasicTextBlock<char16_t>;
extern template class BasicTextBlock<char>;

// Rows numbered from 1, each a text of the one block: where the text starts and how long it is.
template <typename Unit> class TextRows {
public:
    // The longest text a row holds; a longer one is cut (a remarks entry has at most 54 bytes).
    static constexpr qsizetype max_length = 0xFFFF;
    // The memory of one row besides its text.
    static constexpr size_t row_bytes = sizeof(uint32_t) + sizeof(uint16_t);

    // Discards every text and makes the column 1..size, every row empty.
    void allocate(int32_t size);
    // Releases the rows and the texts.
    void release();
    bool allocated() const { return m_allocated; }
    // How often the column was allocated (once per run).
    int allocations() const { return m_allocations; }
    int32_t size() const { return static_cast<int32_t>(m_starts.size()); }

    // Room for texts of `units` units in all, taken before a column is filled, and given back
    // once it is: the block then holds exactly the texts.
    void reserve_text(qsizetype units) { m_text.reserve(static_cast<size_t>(units)); }
    void shrink_text() { m_text.shrink_to_fit(); }

protected:
    // The row of index; checked in every build, as the other tables are.
    size_t row_of(int32_t index) const {
        if (index < 1 || index > size()) [[unlikely]]
            std::abort();
        return static_cast<size_t>(index - 1);
    }
    const Unit* units_of(size_t row) const { return m_text.data() + m_starts[row]; }
    qsizetype length_of(size_t row) const { return m_lengths[row]; }
    // Sets the row to n units copied from units.
    void set_units(size_t row, const Unit* units, qsizetype n) {
        const qsizetype length = std::min(n, max_length);
        m_starts[row] = static_cast<uint32_t>(m_text.size());
        m_lengths[row] = static_cast<uint16_t>(length);
        m_text.append(units, static_cast<size_t>(length));
    }
    // Sets the row to what write(out) puts at out, at most n units; returns nothing.
    template <typename Write> void set_written(size_t row, size_t n, Write write) {
        m_starts[row] = static_cast<uint32_t>(m_text.size());
        if (n == 0) {
            m_lengths[row] = 0;
            return;
        }
        Unit* out = m_text.room_for(n);
        const qsizetype length = std::min(static_cast<qsizetype>(write(out)), max_length);
        m_lengths[row] = static_cast<uint16_t>(length);
        m_text.grow(static_cast<size_t>(length));
    }

private:
    // Zero rows are empty texts, so rows never set are never touched.
    BasicTextBlock<Unit> m_text;
    std::vector<uint32_t, TableAllocator<uint32_t>> m_starts;
    std::vector<uint16_t, TableAllocator<uint16_t>> m_lengths;
    bool m_allocated = false;
    int m_allocations = 0;
};

extern template class TextRows<char16_t>;
extern template class TextRows<char>;

// A column of texts (the master list's codes, names and readings).
class TextColumn : public TextRows<char16_t> {
public:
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

    QStringView view(int32_t index) const {
        const size_t row = row_of(index);
        return QStringView(units_of(row), length_of(row));
    }
    QString operator[](int32_t index) const { return view(index).toString(); }
    Row operator[](int32_t index) { return Row(*this, index); }

    // Sets row index to text. Setting a row again leaves its earlier text unused in the block.
    // Inline: the master reader sets its columns for every entry.
    void set(int32_t index, QStringView text) {
        set_units(row_of(index), text.utf16(), text.size());
    }
    // Sets row index to the code page 932 bytes as text, decoded straight into the block (a
    // byte never becomes more than one code unit).
    void set_decoded(int32_t index, QByteArrayView bytes) {
        set_written(row_of(index), static_cast<size_t>(bytes.size()),
                    [bytes](char16_t* out) { return from_cp932_into(bytes, out); });
    }
};

// A column of texts kept as their code page 932 bytes (the QTH and the remarks lines, one per
// contact), decoded when read: an ASCII text takes half the memory it would as text, and a log's
// remarks are read far less often than they are loaded.
class Cp932Column : public TextRows<char> {
public:
    // A row as an assignable text: column[k] = text, and read as a QString.
    class Row {
    public:
        Row(Cp932Column& column, int32_t index) : m_column(column), m_index(index) {}
        Row& operator=(QStringView text) {
            m_column.set(m_index, text);
            return *this;
        }
        QString text() const { return std::as_const(m_column)[m_index]; }
        operator QString() const { return text(); }
        bool isEmpty() const { return m_column.bytes(m_index).isEmpty(); }
        friend bool operator==(const Row& row, QStringView text) { return row.text() == text; }
        friend bool operator==(const Row& row, const QString& text) { return row.text() == text; }

    private:
        Cp932Column& m_column;
        int32_t m_index;
    };

    QByteArrayView bytes(int32_t index) const {
        const size_t row = row_of(index);
        return QByteArrayView(units_of(row), length_of(row));
    }
    QString operator[](int32_t index) const { return from_cp932(bytes(index)); }
    Row operator[](int32_t index) { return Row(*this, index); }

    // Sets row index to the bytes as they stand. Inline: the remarks reader sets three rows for
    // every contact.
    void set_bytes(int32_t index, QByteArrayView bytes) {
        set_units(row_of(index), bytes.data(), bytes.size());
    }
    // Sets row index to text, encoded (a text longer than a row holds loses whole characters).
    void set(int32_t index, QStringView text);
};

} // namespace ruskel
