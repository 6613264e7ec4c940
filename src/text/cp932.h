// SPDX-License-Identifier: MIT
#pragma once
// Code page 932 (Shift_JIS as Windows writes it), the encoding of every HAMLOG file and of the
// program's own text files. Which library converts is hidden here.

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringView>

namespace ruskel {

// Bytes to text. A byte sequence that is not valid code page 932 becomes U+FFFD, one per bad
// sequence, so a damaged record still shows where it is damaged.
QString from_cp932(QByteArrayView bytes);
// The same into out, which has room for bytes.size() code units (a byte never becomes more
// than one); returns the number of code units written.
qsizetype from_cp932_into(QByteArrayView bytes, char16_t* out);

// Text to bytes. A character that code page 932 cannot hold becomes "?" (one byte).
QByteArray to_cp932(QStringView text);

// The same, cut to at most max_bytes bytes: a character that does not fit whole is left out
// with everything after it, so the bytes never end in half a character.
QByteArray to_cp932_within(QStringView text, qsizetype max_bytes);

// Number of bytes the text takes in code page 932: 1 for a half-width character, 2 for a
// full-width one ("?" substitutes count 1).
int cp932_width(QStringView text);

// Bytes (1 or 2) of the one character that starts at text[i]; units, when given, receives the
// number of UTF-16 code units it spans (2 for a character outside the BMP, which becomes "?").
int cp932_char_width(QStringView text, qsizetype i, int* units = nullptr);

// One byte taken on its own as a code page 932 character: ASCII and half-width katakana map to
// their characters; a lead byte or an unused byte alone becomes U+FFFD.
QChar char_of_byte(unsigned char byte);

// The HAMLOG field decoding: convert, then strip leading and trailing half-width blanks (U+0020
// only; the full-width blank U+3000 stays).
QString decode(QByteArrayView bytes);

// The bytes without the blank bytes at either end: the bytes of the decoded text without its
// half-width blanks at either end, since 0x20 is never a byte of a double-byte character.
inline QByteArrayView trim_blank_bytes(QByteArrayView bytes) {
    qsizetype first = 0;
    qsizetype last = bytes.size();
    while (first < last && bytes[first] == ' ')
        ++first;
    while (last > first && bytes[last - 1] == ' ')
        --last;
    return bytes.sliced(first, last - first);
}

} // namespace ruskel
