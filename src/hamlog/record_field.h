// SPDX-License-Identifier: MIT
#pragma once
// The fields of a contact held as HAMLOG.DBS holds them: the texts as bytes of code page 932,
// padded on the right with half-width blanks, the time and reports as the record's numbers. A
// contact row then takes less than half the memory of its text, and a field becomes text only when
// a search, a window or the export reads it. A text field's width counts bytes, as the file does,
// and its text is never longer than its bytes.

#include "hamlog/fixed_text.h"
#include "text/cp932.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <cstring>

namespace ruskel {

namespace record_field {

// Writes value into out[0..size) as code page 932 and blanks the rest. A character that does not
// fit whole is left out with everything after it, so the bytes never end in half a character.
void encode_text(QStringView value, char* out, int size);
// Writes each character of value as the byte that reads as it on its own (ASCII, half-width
// katakana, U+FFFD as a byte code page 932 does not use), anything else as "?"; blanks the rest
// of out[0..size).
void encode_single_bytes(QStringView value, char* out, int size);

// The character a record byte stands for on its own: ASCII as itself, any other byte as
// char_of_byte reads it.
inline char16_t char_of_record_byte(uint8_t byte) {
    return byte < 0x80 ? char16_t{byte} : char_of_byte(byte).unicode();
}
// The last two decimal digits of every byte value: each part of a date or a time is a record
// byte, and the reader writes three of them for every contact.
inline constexpr std::array<std::array<char, 2>, 256> last_two_digits = [] {
    std::array<std::array<char, 2>, 256> digits{};
    for (unsigned n = 0; n < digits.size(); ++n)
        digits[n] = {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
    return digits;
}();
// The last two decimal digits of n at out[0] and out[1], as a date or a time shows each part.
template <typename Char> void put_two_digits(Char* out, unsigned n) {
    const std::array<char, 2>& digits = last_two_digits[n < last_two_digits.size() ? n : n % 100];
    out[0] = static_cast<Char>(digits[0]);
    out[1] = static_cast<Char>(digits[1]);
}

// What a field gives once it can decode itself: its text, and its text appended to a line.
template <typename Field> class ReadsAsText {
public:
    QString text() const { return self().decoded().text(); }
    void append_to(QString& line) const {
        const auto text = self().decoded();
        line += text.view();
    }

private:
    const Field& self() const { return static_cast<const Field&>(*this); }
};

// N bytes held inline, padded on the right with blanks.
template <int N> class FieldBytes {
public:
    static constexpr int width = N;

    FieldBytes() { m_bytes.fill(' '); }
    // Sets the field by writing its bytes straight into it: write(bytes) puts at most N bytes at
    // bytes and returns how many it put; the rest of the field is blanked.
    template <typename Write> void write_in_place(Write write) {
        const int n = std::min(static_cast<int>(write(m_bytes.data())), N);
        std::fill(m_bytes.begin() + n, m_bytes.end(), ' ');
    }
    // The stored bytes, blanks included.
    QByteArrayView bytes() const { return QByteArrayView(m_bytes.data(), N); }

    bool operator==(const FieldBytes&) const = default;

protected:
    std::array<char, N> m_bytes;
};

} // namespace record_field

// A text field: its bytes are decoded together, so a double-byte character spans two of them.
// The reader stores the value from the field's first byte, its leading blanks cut.
template <int N>
class Cp932Field : public record_field::FieldBytes<N>,
                   public record_field::ReadsAsText<Cp932Field<N>> {
public:
    Cp932Field& operator=(QStringView value) {
        record_field::encode_text(value, this->m_bytes.data(), N);
        return *this;
    }

    // The field as text, padded with blanks to its width.
    FixedText<N> decoded() const {
        FixedText<N> text;
        text.write_in_place([this](char16_t* chars) { return decode_into(chars); });
        return text;
    }

private:
    // The value's code units at out; the blanks after the value are left to the padding, and
    // trailing blanks are cut before decoding, as the reader cut them from the record.
    qsizetype decode_into(char16_t* out) const {
        const auto& bytes = this->m_bytes;
        int length = N;
        while (length > 0 && bytes[static_cast<size_t>(length - 1)] == ' ')
            --length;
        for (int i = 0; i < length; ++i) {
            const auto byte = static_cast<unsigned char>(bytes[static_cast<size_t>(i)]);
            if (byte >= 0x80)
                return from_cp932_into(QByteArrayView(bytes.data(), length), out);
            out[i] = byte;
        }
        return length;
    }
};

// A field of marks: every byte is one character on its own, as the record's mark bytes are read
// (a lead byte alone is U+FFFD, never half of a pair).
template <int N>
class ByteChars : public record_field::FieldBytes<N>,
                  public record_field::ReadsAsText<ByteChars<N>> {
public:
    ByteChars& operator=(QStringView value) {
        record_field::encode_single_bytes(value, this->m_bytes.data(), N);
        return *this;
    }

    FixedText<N> decoded() const {
        FixedText<N> text;
        text.write_in_place([this](char16_t* chars) -> qsizetype {
            for (int i = 0; i < N; ++i)
                chars[i] = record_field::char_of_record_byte(
                    static_cast<uint8_t>(this->m_bytes[static_cast<size_t>(i)]));
            return N;
        });
        return text;
    }
    // The first byte, which is the whole of a one-character mark.
    char first_byte() const { return this->m_bytes[0]; }
};

// The frequency as the record holds it: a text, or the packed number of six significant digits
// (three bytes, then a byte with 0x80 set and the digits before the point), kept behind a first
// byte of 0xFF, which is no byte of code page 932 and so starts no text. The number becomes
// text only when read, which keeps the digits' arithmetic out of the load.
class FreqField : public record_field::ReadsAsText<FreqField> {
public:
    static constexpr int width = 7;

    FreqField& operator=(QStringView value) {
        m_field = value;
        return *this;
    }
    // A text written in place that starts with byte 0xFF keeps its reading as text: that byte
    // becomes 0x80, which is no code page 932 byte either and reads as the same U+FFFD.
    template <typename Write> void write_in_place(Write write) {
        m_field.write_in_place([&write](char* bytes) -> qsizetype {
            const qsizetype n = write(bytes);
            if (n > 0 && bytes[0] == packed_mark)
                bytes[0] = static_cast<char>(0x80);
            return n;
        });
    }
    // value: the 24-bit number; digits: how many of its six digits come before the point
    // (0..6).
    void set_packed(uint32_t value, uint32_t digits) {
        m_field.write_in_place([value, digits](char* bytes) -> qsizetype {
            bytes[0] = packed_mark;
            bytes[1] = static_cast<char>(value & 0xFF);
            bytes[2] = static_cast<char>(value >> 8 & 0xFF);
            bytes[3] = static_cast<char>(value >> 16 & 0xFF);
            bytes[4] = static_cast<char>(digits);
            return 5;
        });
    }

    FixedText<width> decoded() const {
        const QByteArrayView b = m_field.bytes();
        if (b[0] != packed_mark)
            return m_field.decoded();
        const auto byte = [b](int i) { return static_cast<uint32_t>(static_cast<uint8_t>(b[i])); };
        return packed_text(byte(1) | byte(2) << 8 | byte(3) << 16, byte(4));
    }
    char first_byte() const { return m_field.bytes()[0]; }
    // The field as stored: equal bytes read as equal texts.
    QByteArrayView bytes() const { return m_field.bytes(); }

private:
    static constexpr char packed_mark = static_cast<char>(0xFF);
    static FixedText<width> packed_text(uint32_t value, uint32_t digits);

    Cp932Field<width> m_field;
};

// The date, read "yy-mm-dd": the reader writes the record's three numbers as that text, one
// byte a character; a text set in memory is kept as it stands, as a date of another form is
// compared as a text.
class DateField : public record_field::ReadsAsText<DateField> {
public:
    static constexpr int width = 8;

    // year 0..99 (the year byte with the 128 of this century taken off); month and day as their
    // bytes, of which the text shows the last two digits.
    void set(uint8_t year, uint8_t month, uint8_t day) {
        m_chars.write_in_place([year, month, day](char* out) -> qsizetype {
            record_field::put_two_digits(out, year);
            out[2] = '-';
            record_field::put_two_digits(out + 3, month);
            out[5] = '-';
            record_field::put_two_digits(out + 6, day);
            return width;
        });
    }
    DateField& operator=(QStringView value) {
        m_chars = value;
        return *this;
    }

    // The date as the number yymmdd when it has the form "yy-mm-dd" in digits, -1 otherwise.
    int32_t yymmdd() const {
        const QByteArrayView b = m_chars.bytes();
        if (b[2] != '-' || b[5] != '-')
            return -1;
        int32_t n = 0;
        for (const int i : {0, 1, 3, 4, 6, 7}) {
            if (b[i] < '0' || b[i] > '9')
                return -1;
            n = n * 10 + (b[i] - '0');
        }
        return n;
    }
    QByteArrayView bytes() const { return m_chars.bytes(); }

    FixedText<width> decoded() const { return m_chars.decoded(); }

private:
    ByteChars<width> m_chars;
};

// The fields below hold a record's numbers as the file stores them and are read as the text the
// contact shows ("12:34J", "599"). Only the test builders set them by text: a text no
// record could give throws std::invalid_argument, as a mistake in a test should fail loudly.
// Each can also be blank, as a contact nothing was set in reads.

// The time: hour and minute with the zone, read "hh:mmJ" (Japan) or "hh:mmU" (UTC).
class TimeField : public record_field::ReadsAsText<TimeField> {
public:
    static constexpr int width = 6;

    // The hour and minute bytes; the minute has 128 added when the time is UTC.
    void set(uint8_t hour, uint8_t minute) {
        // An hour from 200 on shows the same two digits 200 lower, which leaves the top
        // values free for the blank time.
        m_hour = hour >= 200 ? static_cast<uint8_t>(hour - 200) : hour;
        m_minute = minute;
    }
    // "hh:mmJ" or "hh:mmU" in digits, or blanks.
    TimeField& operator=(QStringView value);

    bool is_blank() const { return m_hour == no_time; }

    FixedText<width> decoded() const {
        FixedText<width> text;
        if (is_blank())
            return text;
        text.write_in_place([this](char16_t* out) -> qsizetype {
            record_field::put_two_digits(out, m_hour);
            out[2] = u':';
            record_field::put_two_digits(out + 3, m_minute & 0x7Fu);
            out[5] = m_minute >= 0x80 ? u'U' : u'J';
            return width;
        });
        return text;
    }

private:
    static constexpr uint8_t no_time = 0xFF;
    uint8_t m_hour = no_time;
    uint8_t m_minute = 0;
};

// A signal report: its number in plain decimal followed by its one character ("599" is 59 and
// the digit 9), cut to three characters.
class ReportField : public record_field::ReadsAsText<ReportField> {
public:
    static constexpr int width = 3;

    // The number byte and the character byte.
    void set(uint8_t number, uint8_t character) {
        m_number = number;
        // Three digits leave no room for the character; that also keeps the blank's pair free.
        m_character = number >= 100 ? uint8_t{0} : character;
    }
    // A number 0..255 followed by one character a single byte stands for, or blanks.
    ReportField& operator=(QStringView value);

    bool is_blank() const { return m_number == no_report && m_character == no_report; }

    FixedText<width> decoded() const {
        FixedText<width> text;
        if (is_blank())
            return text;
        text.write_in_place([this](char16_t* out) -> qsizetype {
            qsizetype n = 0;
            if (m_number >= 100)
                out[n++] = static_cast<char16_t>(u'0' + m_number / 100);
            if (m_number >= 10)
                out[n++] = static_cast<char16_t>(u'0' + m_number / 10 % 10);
            out[n++] = static_cast<char16_t>(u'0' + m_number % 10);
            if (n < width)
                out[n++] = record_field::char_of_record_byte(m_character);
            return n;
        });
        return text;
    }

private:
    static constexpr uint8_t no_report = 0xFF; // with a character byte, which set() never keeps
    uint8_t m_number = no_report;
    uint8_t m_character = no_report;
};

// A signed 32-bit number held as its four bytes, so that a row of byte fields needs no padding
// before it.
class Int32Bytes {
public:
    Int32Bytes() = default;
    Int32Bytes(int32_t value) { *this = value; } // NOLINT: reads as the number it holds
    Int32Bytes& operator=(int32_t value) {
        std::memcpy(m_bytes.data(), &value, sizeof value);
        return *this;
    }
    operator int32_t() const { // NOLINT: reads as the number it holds
        int32_t value;
        std::memcpy(&value, m_bytes.data(), sizeof value);
        return value;
    }

private:
    std::array<unsigned char, 4> m_bytes{};
};

} // namespace ruskel
