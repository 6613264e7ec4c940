// SPDX-License-Identifier: MIT
#pragma once
// The tests a contact passes under the search conditions besides the keyword, shared by the
// callsign search and the city-code work table: its date against the chosen date, its
// frequency against the chosen bands, its mode against the mode filter; and the century its
// two-digit year stands for.

#include "conditions/search_conditions.h"

#include <QStringView>
#include <cstdint>

namespace ruskel {

// The century of a contact's yy-mm-dd date field, blanks around it removed: 19 when its first
// two characters read as 40 or more, else 20 (a blank date is 20xx).
int16_t century_of(QStringView date_field);

// The single-contact tests of the scan, run in this order after the pattern test.
// date_field: the 8-character yy-mm-dd field as stored; any_date always passes.
bool passes_date_test(QStringView date_field, DateRelation date_relation, QStringView search_date);
// freq_field as stored; 16 in either band passes every contact.
bool passes_band_test(QStringView freq_field, int16_t band_digit1, int16_t band_digit2);
// mode_field: the 3-character field as stored, trailing blanks included; the filter may lie
// anywhere in it, its ASCII letters in either case ("cw" passes "CW ").
bool passes_mode_test(QStringView mode_field, QStringView mode_filter);

} // namespace ruskel
