// SPDX-License-Identifier: MIT
#include "conditions/contact_tests.h"

#include "conditions/band_slot.h"
#include "conditions/date_rules.h"
#include "text/keyword.h"
#include "text/text_fit.h"

#include <algorithm>
#include <array>

namespace ruskel {

namespace {

// The date field with its two-digit year widened by the century: below 40 is 20xx, else 19xx.
// Built in a small buffer, since it is compared and dropped at once.
struct FullDate {
    std::array<char16_t, 2 + 8> chars{};
    qsizetype size = 0;
    QStringView view() const { return QStringView(chars.data(), size); }
};

bool is_digit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The numeric value of the first two characters of the date is 40 or more.
bool in_twentieth_century(QStringView d) {
    if (d.size() >= 2 && is_digit(d[0].unicode()) && is_digit(d[1].unicode()))
        return d[0] >= u'4'; // the usual two-digit year, read without the general number rule
    return numeric_value(d.left(2)) >= 40;
}

FullDate full_date_of(QStringView date_field) {
    const QStringView d = trim_blanks(date_field).left(8);
    const bool twentieth = in_twentieth_century(d);
    FullDate full;
    full.chars[0] = twentieth ? u'1' : u'2';
    full.chars[1] = twentieth ? u'9' : u'0';
    std::copy_n(d.utf16(), d.size(), full.chars.begin() + 2);
    full.size = 2 + d.size();
    return full;
}

} // namespace

int16_t century_of(QStringView date_field) {
    return in_twentieth_century(trim_blanks(date_field).left(8)) ? 19 : 20;
}

bool passes_date_test(QStringView date_field, DateRelation date_relation, QStringView search_date) {
    if (date_relation == DateRelation::any_date)
        return true;
    const int order = full_date_of(date_field).view().compare(search_date);
    switch (date_relation) {
    case DateRelation::on_or_before:
        return order <= 0;
    case DateRelation::on_day:
        return order == 0;
    case DateRelation::on_or_after:
        return order >= 0;
    default:
        return false;
    }
}

bool passes_band_test(QStringView freq_field, int16_t band_digit1, int16_t band_digit2) {
    if (band_digit1 == all_bands_label || band_digit2 == all_bands_label)
        return true;
    if (band_digit1 >= all_bands_label && band_digit2 >= all_bands_label)
        return false;
    const BandSlot slot = band_slot_of(freq_field);
    // A frequency of no band is on none of the chosen bands, even when a choice is still 0
    // (not set).
    return slot != no_band && (slot == band_digit1 || slot == band_digit2);
}

bool passes_mode_test(QStringView mode_field, QStringView mode_filter) {
    return contains_ascii_ignoring_case(mode_field, mode_filter);
}

} // namespace ruskel
