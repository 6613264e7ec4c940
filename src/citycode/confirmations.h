// SPDX-License-Identifier: MIT
#pragma once
// The list to send with an award application: for every place confirmed under the conditions,
// the first contact that confirms it.

#include "citycode/city_search.h"
#include "citycode/work_table.h"
#include "conditions/search_conditions.h"
#include "hamlog/master_table.h"
#include "hamlog/qso_table.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <vector>

namespace ruskel {

struct Confirmation {
    int16_t place = 0;   // master index
    int32_t contact = 0; // index into the QsoTable
};

// The moment of a contact in minutes of Japan time, for ordering contacts: the date field
// "yy-mm-dd" with its century, the time field "hh:mm" followed by J (Japan time) or U (UTC,
// nine hours behind). A time that does not read as one counts as the start of its day; no value
// when the date does not read as one.
std::optional<int64_t> contact_moment(QStringView date_field, QStringView time_field);

// For every place that a search of every code lists under filter and that a contact confirms
// under conditions (its date condition and the contact's own mode against mode_filter), on band
// position band (a band slot 1..15, or 16 for any band): the first such contact, the earliest
// by contact_moment (contacts without a moment after all others), ties by contact number. A
// contact confirms its own place and the city or county that holds it, as in the work table.
// In the order of the places' codes.
//
// targets is where each contact's code leads; filled here when it does not hold one entry per
// contact.
std::vector<Confirmation> first_confirmations(const QsoTable& table, int32_t qso_count,
                                              const MasterTable& master, ContactTargets& targets,
                                              const CityFilter& filter,
                                              const SearchConditions& conditions, int16_t band);

// The texts of one confirmation, in the order code, place name, call (with its portable
// suffix), date with its century ("yyyy-mm-dd"), time as logged, band label, mode.
std::vector<QString> confirmation_fields(const Confirmation& confirmation, const QsoTable& table,
                                         const MasterTable& master);

} // namespace ruskel
