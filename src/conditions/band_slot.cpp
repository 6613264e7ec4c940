// SPDX-License-Identifier: MIT
#include "conditions/band_slot.h"

namespace ruskel {

namespace {

// A missing character; it orders before every character.
constexpr char16_t none = 0;

char16_t folded_char_at(QStringView text, qsizetype i) {
    if (i >= text.size())
        return none;
    const char16_t c = text[i].unicode();
    // The band rule compares without regard to letter case.
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool is_digit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

BandSlot slot_starting_with_1(char16_t c2, char16_t c3) {
    switch (c2) {
    case u'.':
        return 1; // 1.9MHz
    case u'0':
        return 4; // 10MHz
    case u'4':
        return (c3 == u'4' || c3 == u'5') ? 11 : 5; // 144MHz, else 14MHz
    case u'8':
        return 6; // 18MHz
    case u'2':
        return 13; // 1.2GHz
    default:
        return no_band;
    }
}

BandSlot slot_starting_with_2(char16_t c2, char16_t c3) {
    switch (c2) {
    case u'1':
        return 7; // 21MHz
    case u'4':
        return is_digit(c3) ? 14 : 8; // 2.4GHz, else 24MHz
    case u'8':
    case u'9':
        return 9; // 28MHz
    default:
        return no_band;
    }
}

BandSlot slot_starting_otherwise(char16_t c1, char16_t c2) {
    if (c1 == u'3' && c2 == u'.')
        return 2; // 3.5MHz
    if (c1 == u'7' && c2 == u'.')
        return 3; // 7MHz
    if (c1 == u'4' && c2 == u'3')
        return 12; // 430MHz
    return no_band;
}

} // namespace

BandSlot band_slot_of(QStringView freq) {
    const char16_t c1 = folded_char_at(freq, 0);
    const char16_t c2 = folded_char_at(freq, 1);
    const char16_t c3 = folded_char_at(freq, 2);
    switch (c1) {
    case u'1':
        return slot_starting_with_1(c2, c3);
    case u'2':
        return slot_starting_with_2(c2, c3);
    case u'5':
        return c2 <= u'5' ? 10 : 15; // 50MHz up to "5" (a blank, ".", none), else 5.6GHz
    default:
        return slot_starting_otherwise(c1, c2);
    }
}

} // namespace ruskel
