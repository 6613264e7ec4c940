// SPDX-License-Identifier: MIT
#include "citycode/confirmations.h"

#include "citycode/city_result_lines.h"
#include "conditions/band_slot.h"
#include "conditions/contact_tests.h"
#include "conditions/date_rules.h"
#include "text/text_fit.h"

#include <QDate>
#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace ruskel {

namespace {

constexpr int64_t minutes_a_day = 24 * 60;
constexpr int64_t utc_to_japan = 9 * 60;

// The number of two digits at text[at], -1 when they are not digits.
int two_digits(QStringView text, qsizetype at) {
    if (text.size() < at + 2)
        return -1;
    const char16_t a = text[at].unicode();
    const char16_t b = text[at + 1].unicode();
    if (a < u'0' || a > u'9' || b < u'0' || b > u'9')
        return -1;
    return (a - u'0') * 10 + (b - u'0');
}

// Minutes after midnight, in Japan time, of a time field; 0 when it does not read as a time.
int64_t minutes_of(QStringView time_field) {
    const QStringView t = trim_blanks(time_field);
    const int hour = two_digits(t, 0);
    const int minute = two_digits(t, 3);
    if (hour < 0 || minute < 0 || t.size() < 5 || t[2] != u':' || hour > 23 || minute > 59)
        return 0;
    const bool utc = t.size() > 5 && (t[5] == u'U' || t[5] == u'u');
    return hour * 60 + minute + (utc ? utc_to_japan : 0);
}

struct Candidate {
    int64_t moment = std::numeric_limits<int64_t>::max();
    int32_t contact = 0;
    bool earlier_than(const Candidate& other) const {
        return moment != other.moment ? moment < other.moment : contact < other.contact;
    }
};

bool on_band(int16_t band, int8_t slot) {
    return band == all_bands_position || band == slot;
}

} // namespace

std::optional<int64_t> contact_moment(QStringView date_field, QStringView time_field) {
    const QStringView d = trim_blanks(date_field);
    const int yy = two_digits(d, 0);
    const int month = two_digits(d, 3);
    const int day = two_digits(d, 6);
    if (d.size() != 8 || yy < 0 || month < 0 || day < 0 || d[2] != u'-' || d[5] != u'-')
        return std::nullopt;
    const QDate date(century_of(d) * 100 + yy, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date.toJulianDay() * minutes_a_day + minutes_of(time_field);
}

std::vector<Confirmation> first_confirmations(const QsoTable& table, int32_t qso_count,
                                              const MasterTable& master, ContactTargets& targets,
                                              const CityFilter& filter,
                                              const SearchConditions& conditions, int16_t band) {
    const int32_t last = std::max(0, std::min(qso_count, table.size()));
    find_contact_targets(table, last, master, targets);
    std::vector<bool> listed(static_cast<size_t>(std::max(master.city_count, 0)) + 1, false);
    for_each_listed_place(master, filter, [&](int16_t k) {
        if (k <= master.city_count)
            listed[static_cast<size_t>(k)] = true;
    });
    std::vector<Candidate> first(listed.size());
    const bool tests_mode =
        !conditions.mode_filter.isEmpty() && conditions.mode_filter != all_modes_text();
    const auto offer = [&](int16_t m, const Candidate& candidate) {
        if (m < 1 || static_cast<size_t>(m) >= listed.size() || !listed[static_cast<size_t>(m)])
            return;
        Candidate& best = first[static_cast<size_t>(m)];
        if (best.contact == 0 || candidate.earlier_than(best))
            best = candidate;
    };
    for (int32_t i = 1; i <= last; ++i) {
        const ContactTarget& t = targets.contacts[i];
        if (t.own == 0 || !t.confirmed || t.slot == no_band || !on_band(band, t.slot))
            continue;
        const QsoRecord& qso = table[i];
        const FixedText<8> date = qso.date.decoded();
        const FixedText<3> mode = qso.mode.decoded();
        if (!passes_date_test(date.view(), conditions.date_relation, conditions.search_date) ||
            (tests_mode && !passes_mode_test(mode.view(), conditions.mode_filter)))
            continue;
        Candidate candidate;
        candidate.contact = i;
        const FixedText<6> time = qso.time.decoded();
        const std::optional<int64_t> moment = contact_moment(date.view(), time.view());
        if (moment)
            candidate.moment = *moment;
        offer(t.own, candidate);
        offer(t.parent, candidate);
    }
    std::vector<Confirmation> confirmations;
    for (size_t m = 1; m < first.size(); ++m)
        if (first[m].contact != 0)
            confirmations.push_back({static_cast<int16_t>(m), first[m].contact});
    std::stable_sort(confirmations.begin(), confirmations.end(),
                     [&](const Confirmation& a, const Confirmation& b) {
                         return master.city_code.view(a.place).compare(
                                    master.city_code.view(b.place)) < 0;
                     });
    return confirmations;
}

std::vector<QString> confirmation_fields(const Confirmation& confirmation, const QsoTable& table,
                                         const MasterTable& master) {
    const int16_t k = confirmation.place;
    const DecodedQso qso = decoded(table[confirmation.contact]);
    const QStringView date = qso.date.trimmed();
    return {master.city_code.view(k).toString(),
            master.city_name.view(k).toString(),
            qso.call.trimmed().toString() + qso.portable.trimmed().toString(),
            decimal(century_of(date)) + date.toString(),
            qso.time.trimmed().toString(),
            set_freq_title_sub1(band_slot_of(qso.freq.view())),
            qso.mode.trimmed().toString()};
}

} // namespace ruskel
