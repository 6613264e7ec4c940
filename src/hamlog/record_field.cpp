// SPDX-License-Identifier: MIT
#include "hamlog/record_field.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

namespace ruskel {

namespace {

// The byte that stands for c on its own, as a mark or the character of a report reads it.
std::optional<uint8_t> byte_of(QChar c) {
    if (c.unicode() < 0x80)
        return static_cast<uint8_t>(c.unicode());
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte)
        if (char_of_byte(static_cast<unsigned char>(byte)) == c)
            return static_cast<uint8_t>(byte);
    return std::nullopt;
}

} // namespace

namespace record_field {

void encode_text(QStringView value, char* out, int size) {
    const QByteArray bytes = to_cp932_within(value, size);
    std::memcpy(out, bytes.constData(), static_cast<size_t>(bytes.size()));
    std::fill(out + bytes.size(), out + size, ' ');
}

void encode_single_bytes(QStringView value, char* out, int size) {
    const int n = static_cast<int>(std::min<qsizetype>(value.size(), size));
    for (int i = 0; i < n; ++i)
        out[i] = static_cast<char>(byte_of(value[i]).value_or('?'));
    std::fill(out + n, out + size, ' ');
}

} // namespace record_field

namespace {

template <int N> bool all_blanks(const FixedText<N>& text) {
    return text.trimmed().isEmpty();
}

[[noreturn]] void reject(const char* field, QStringView value) {
    throw std::invalid_argument(std::string("no record holds the ") + field + " \"" +
                                value.toString().toStdString() + "\"");
}

// The number of text[at] and text[at + 1] as two ASCII digits, or none.
std::optional<uint8_t> two_digits(QStringView text, qsizetype at) {
    const char16_t tens = text[at].unicode();
    const char16_t ones = text[at + 1].unicode();
    if (tens < u'0' || tens > u'9' || ones < u'0' || ones > u'9')
        return std::nullopt;
    return static_cast<uint8_t>((tens - u'0') * 10 + (ones - u'0'));
}

// A decimal number as decimal(n) writes it (no leading zero), 0..255, or none.
std::optional<uint8_t> plain_decimal(QStringView digits) {
    if (digits.isEmpty() || (digits.size() > 1 && digits[0] == u'0'))
        return std::nullopt;
    unsigned n = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
    }
    if (n > 255)
        return std::nullopt;
    return static_cast<uint8_t>(n);
}

} // namespace

TimeField& TimeField::operator=(QStringView value) {
    const FixedText<width> text(value);
    if (all_blanks(text)) {
        *this = TimeField();
        return *this;
    }
    const QStringView t = text.view();
    const auto hour = two_digits(t, 0);
    const auto minute = two_digits(t, 3);
    if (!hour || !minute || t[2] != u':' || (t[5] != u'J' && t[5] != u'U'))
        reject("time", value);
    set(*hour, static_cast<uint8_t>(*minute + (t[5] == u'U' ? 0x80 : 0)));
    return *this;
}

ReportField& ReportField::operator=(QStringView value) {
    const FixedText<width> text(value);
    if (all_blanks(text)) {
        *this = ReportField();
        return *this;
    }
    // The number takes the first one to three characters, the character the next one, and
    // only blanks may follow: the first split that reads back as the text is taken.
    const QStringView t = text.view();
    for (qsizetype digits = width; digits >= 1; --digits) {
        const auto number = plain_decimal(t.first(digits));
        if (!number)
            continue;
        std::optional<uint8_t> character = uint8_t{0};
        if (digits < width)
            character = byte_of(t[digits]);
        if (!character)
            continue;
        ReportField field;
        field.set(*number, *character);
        if (field.decoded() == text) {
            *this = field;
            return *this;
        }
    }
    reject("report", value);
}

// 705000 with 1 digit before the point is 7.05000. A value below 100000 has leading zero digits
// that the number does not show; a value above 999999 has more than six. In both cases the point
// goes (6 - digits) places from the right, so the text keeps the value instead of repeating or
// dropping digits.
FixedText<FreqField::width> FreqField::packed_text(uint32_t value, uint32_t digits) {
    std::array<char16_t, 8> s{}; // at most 8 digits for 24 bits
    int length = 0;
    for (uint32_t rest = value; rest > 0 || length < 6; rest /= 10)
        s[static_cast<size_t>(length++)] = static_cast<char16_t>(u'0' + rest % 10);
    std::reverse(s.begin(), s.begin() + length);
    const int after = 6 - static_cast<int>(std::min(digits, 6u));
    int first = 0;
    while (first < length - after - 1 && s[static_cast<size_t>(first)] == u'0')
        ++first;
    FixedText<width> text;
    text.write_in_place([&](char16_t* chars) -> qsizetype {
        qsizetype n = 0;
        const auto add = [&](char16_t c) {
            if (n < width)
                chars[n++] = c;
        };
        for (int i = first; i < length - after; ++i)
            add(s[static_cast<size_t>(i)]);
        add(u'.');
        for (int i = length - after; i < length; ++i)
            add(s[static_cast<size_t>(i)]);
        return n;
    });
    return text;
}

} // namespace ruskel
