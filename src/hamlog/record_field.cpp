// SPDX-License-Identifier: MIT
#include "hamlog/record_field.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace ruskel::record_field {

void encode_text(QStringView value, char* out, int size) {
    const QByteArray bytes = to_cp932_within(value, size);
    std::memcpy(out, bytes.constData(), static_cast<size_t>(bytes.size()));
    std::fill(out + bytes.size(), out + size, ' ');
}

void encode_single_bytes(QStringView value, char* out, int size) {
    const int n = static_cast<int>(std::min<qsizetype>(value.size(), size));
    for (int i = 0; i < n; ++i) {
        const QByteArray bytes = to_cp932(value.sliced(i, 1));
        out[i] = bytes.size() == 1 ? bytes[0] : '?';
    }
    std::fill(out + n, out + size, ' ');
}

} // namespace ruskel::record_field

namespace ruskel {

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
