// SPDX-License-Identifier: MIT
#pragma once
// The double-byte characters of code page 932: which bytes lead and follow, and the table from
// each pair to its character. The table is written when the program is built, by asking ICU's
// windows-31j converter about every pair (src/text/generator), so no start of the program
// converts anything to fill it.

#include <cstddef>

namespace ruskel::cp932 {

inline constexpr char16_t replacement = u'\uFFFD';

constexpr bool is_lead_byte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
constexpr bool is_trail_byte(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// Lead bytes 0x81..0x9F and 0xE0..0xFC as 0..59.
inline constexpr int lead_count = 60;
constexpr int lead_slot(unsigned char lead) {
    return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31;
}
constexpr unsigned char lead_of_slot(int slot) {
    return static_cast<unsigned char>(slot < 31 ? 0x81 + slot : 0xE0 + slot - 31);
}
constexpr size_t pair_index(unsigned char lead, unsigned char trail) {
    return static_cast<size_t>(lead_slot(lead) * 256 + trail);
}

// In the table, a byte that cannot follow a lead byte: the two bytes are no pair, and the
// second one is read again on its own.
inline constexpr char16_t not_a_pair = 0;

// The character of every lead byte and the byte after it, at pair_index: U+FFFD where a pair
// is no character, not_a_pair where the second byte cannot be a trail byte.
extern const char16_t double_byte_characters[lead_count * 256];

} // namespace ruskel::cp932
