// SPDX-License-Identifier: MIT
#include "hamlog/capacities.h"

#include "hamlog/master_table.h"
#include "text/line_break.h"
#include "text/text_fit.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace ruskel {

namespace {

// Settles the table sizes in place: the contact capacity, then the six lists, then the sum of the
// first four as city_capacity. A zero takes its default, and the first bad value ends the work
// with a numbered failure, leaving defaults already filled in and city_capacity untouched.
constexpr int city_lists_in_master = 4; // 市, 郡, 区 and 町村 hold every master entry

// In the order of list_capacity(1..6): list k is named by element k - 1.
const std::array<QString, 6>& list_names() {
    static const std::array<QString, 6> names{u"市"_s,   u"郡"_s, u"区"_s,
                                              u"町村"_s, u"町"_s, u"村"_s};
    return names;
}

Failure negative_capacity_message(const QString& what, int64_t value) {
    return {4, u"RUSKEL.CFGで設定された"_s + what + u"の最大処理個数["_s + decimal(value) +
                   u"]が負の値です。(004)"_s};
}

Failure city_sum_message(int64_t sum) {
    return {6, u"RUSKEL.CFGで設定された市・郡・区・町村の最大処理個数の合計["_s + decimal(sum) +
                   u"]が"_s + crlf() + u"最大値["_s + decimal(std::numeric_limits<int16_t>::max()) +
                   u"]を超えています。(006)"_s};
}

} // namespace

Result<> settle_capacities(Capacities& capacities) {
    if (capacities.qso_capacity < 0)
        return negative_capacity_message(u"QSO"_s, capacities.qso_capacity);
    if (capacities.qso_capacity == 0)
        capacities.qso_capacity = default_qso_capacity;
    for (int k = 1; k <= kind_list_count; ++k) {
        // A reference, so the default below lands in capacities itself.
        int16_t& list = capacities.list_capacity(k);
        if (list < 0)
            return negative_capacity_message(list_names()[static_cast<size_t>(k - 1)], list);
        if (list == 0)
            list = default_list_capacity[static_cast<size_t>(k - 1)];
    }
    // Every master entry sits in one of lists 1..4, so they bound the master columns, whose
    // indexes are 16-bit.
    int32_t sum = 0;
    // Needs the defaults in place: four unset lists give 750 + 650 + 250 + 2700 = 4350.
    for (int k = 1; k <= city_lists_in_master; ++k)
        sum += capacities.list_capacity(k);
    // A sum of 32767 still passes; city_hit_capacity() relies on this bound when it narrows to 16
    // bits.
    if (sum > std::numeric_limits<int16_t>::max())
        return city_sum_message(sum);
    capacities.city_capacity = sum;
    return {};
}

} // namespace ruskel
