// SPDX-License-Identifier: MIT
#pragma once
// The fields of a contact held as HAMLOG.DBS holds its text: bytes of code page 932, padded on
// the right with half-width blanks. A contact row then takes about half the memory of its text,
// and a field becomes text only when a search, a window or the export reads it. Widths count
// bytes, as the file does; a field's text is never longer than its bytes.

#include "hamlog/fixed_text.h"
#include "text/cp932.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <array>

namespace ruskel {

namespace record_field {

// Writes value into out[0..size) as code page 932 and blanks the rest. A character that does not
// fit whole is left out with everything after it, so the bytes never end in half a character.
void encode_text(QStringView value, char* out, int size);
// Writes each character of value as one byte: ASCII and half-width katakana as themselves,
// anything else as "?"; blanks the rest of out[0..size).
void encode_single_bytes(QStringView value, char* out, int size);

} // namespace record_field

// A text field: its bytes are decoded together, so a double-byte character spans two of them.
// The reader stores the value from the field's first byte, its leading blanks cut.
template <int N> class Cp932Field {
public:
    static constexpr int width = N;

    Cp932Field() { m_bytes.fill(' '); }

    Cp932Field& operator=(QStringView value) {
        record_field::encode_text(value, m_bytes.data(), N);
        return *this;
    }
    // Sets the field by writing its bytes straight into it: write(bytes) puts at most N bytes at
    // bytes and returns how many it put; the rest of the field is blanked.
    template <typename Write> void write_in_place(Write write) {
        const int n = std::min(static_cast<int>(write(m_bytes.data())), N);
        std::fill(m_bytes.begin() + n, m_bytes.end(), ' ');
    }

    // The field as text, padded with blanks to its width.
    FixedText<N> decoded() const {
        FixedText<N> text;
        text.write_in_place([this](char16_t* chars) { return decode_into(chars); });
        return text;
    }
    QString text() const { return decoded().text(); }
    void append_to(QString& line) const {
        const FixedText<N> text = decoded();
        line += text.view();
    }
    // The stored bytes, blanks included.
    QByteArrayView bytes() const { return QByteArrayView(m_bytes.data(), N); }

    bool operator==(const Cp932Field&) const = default;

private:
    // The value's code units at out; the blanks after the value are left to the padding, and
    // trailing blanks are cut before decoding, as the reader cut them from the record.
    qsizetype decode_into(char16_t* out) const {
        int length = N;
        while (length > 0 && m_bytes[static_cast<size_t>(length - 1)] == ' ')
            --length;
        for (int i = 0; i < length; ++i) {
            const auto byte = static_cast<unsigned char>(m_bytes[static_cast<size_t>(i)]);
            if (byte >= 0x80)
                return from_cp932_into(QByteArrayView(m_bytes.data(), length), out);
            out[i] = byte;
        }
        return length;
    }

    std::array<char, N> m_bytes;
};

// A field of marks and digits: every byte is one character on its own, as the record's mark
// bytes are read (a lead byte alone is U+FFFD, never half of a pair).
template <int N> class ByteChars {
public:
    static constexpr int width = N;

    ByteChars() { m_bytes.fill(' '); }

    ByteChars& operator=(QStringView value) {
        record_field::encode_single_bytes(value, m_bytes.data(), N);
        return *this;
    }
    template <typename Write> void write_in_place(Write write) {
        const int n = std::min(static_cast<int>(write(m_bytes.data())), N);
        std::fill(m_bytes.begin() + n, m_bytes.end(), ' ');
    }

    FixedText<N> decoded() const {
        FixedText<N> text;
        text.write_in_place([this](char16_t* chars) -> qsizetype {
            for (int i = 0; i < N; ++i) {
                const auto byte = static_cast<unsigned char>(m_bytes[static_cast<size_t>(i)]);
                chars[i] = byte < 0x80 ? char16_t{byte} : char_of_byte(byte).unicode();
            }
            return N;
        });
        return text;
    }
    QString text() const { return decoded().text(); }
    void append_to(QString& line) const {
        const FixedText<N> text = decoded();
        line += text.view();
    }
    QByteArrayView bytes() const { return QByteArrayView(m_bytes.data(), N); }
    // The first byte, which is the whole of a one-character mark.
    char first_byte() const { return m_bytes[0]; }

    bool operator==(const ByteChars&) const = default;

private:
    std::array<char, N> m_bytes;
};

} // namespace ruskel
