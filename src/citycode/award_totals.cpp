// SPDX-License-Identifier: MIT
#include "citycode/award_totals.h"

#include "citycode/city_result_lines.h"

using namespace Qt::StringLiterals;

namespace ruskel {

namespace {

constexpr int first_kind = 4; // the kind digit of a city; county, ward, town, village follow

// The class of a master entry by its kind digit; every listed place has one of 4..8.
AwardClass class_of_kind(int16_t kind) {
    return static_cast<AwardClass>(kind - first_kind);
}

bool is_place_kind(int16_t kind) {
    return kind >= first_kind && kind < first_kind + 5;
}

// One bit per band position, bit 0 for position 1.
using PositionBits = uint16_t;

} // namespace

QString award_class_name(AwardClass award_class) {
    static const std::array<QString, award_class_count> names{
        u"city"_s, u"county"_s, u"ward"_s, u"town"_s, u"village"_s, u"all"_s, u"prefecture"_s};
    return names[static_cast<size_t>(award_class)];
}

QString award_class_label(AwardClass award_class) {
    static const std::array<QString, award_class_count> labels{
        u"市"_s, u"郡"_s, u"区"_s, u"町"_s, u"村"_s, u"合計"_s, u"都道府県"_s};
    return labels[static_cast<size_t>(award_class)];
}

QString award_band_name(int position) {
    if (position == all_bands_position)
        return u"all"_s;
    return set_freq_title_sub1(static_cast<int16_t>(position));
}

bool award_class_shown(AwardClass award_class, const CityFilter& filter) {
    if (award_class == AwardClass::all || award_class == AwardClass::prefecture)
        return true;
    return filter.city_class[static_cast<size_t>(award_class)] == 1;
}

AwardTotals award_totals(const MasterTable& master, const CityWorkTable& work,
                         const OneBased<QString>& city_status_text, const CityFilter& filter,
                         QStringView mode_filter) {
    AwardTotals totals;
    std::array<PositionBits, pref_count> pref_worked{};
    std::array<PositionBits, pref_count> pref_confirmed{};
    const CityWorkRow no_marks;
    for_each_listed_place(master, filter, [&](int16_t k) {
        const int16_t kind = master.city_kind[k];
        const CityWorkRow& row = k <= work.size() ? work[k] : no_marks;
        const QStringView modes =
            k <= city_status_text.size() ? QStringView(city_status_text[k]) : QStringView();
        const int16_t pref = master.city_pref[k];
        const bool has_pref = pref >= 1 && pref <= pref_count;
        for (int position = 1; position <= all_bands_position; ++position) {
            const PlaceStatus status =
                city_place_status(static_cast<int16_t>(position), row, modes, mode_filter);
            if (status == PlaceStatus::not_worked)
                continue;
            const bool confirmed = status == PlaceStatus::confirmed;
            const auto add = [&](AwardClass award_class) {
                AwardCount& count = totals.at(award_class, position);
                ++count.worked;
                count.confirmed += confirmed ? 1 : 0;
            };
            add(AwardClass::all);
            if (is_place_kind(kind))
                add(class_of_kind(kind));
            if (has_pref) {
                const auto bit = static_cast<PositionBits>(1u << (position - 1));
                pref_worked[static_cast<size_t>(pref - 1)] |= bit;
                if (confirmed)
                    pref_confirmed[static_cast<size_t>(pref - 1)] |= bit;
            }
        }
    });
    for (int position = 1; position <= all_bands_position; ++position) {
        const auto bit = static_cast<PositionBits>(1u << (position - 1));
        AwardCount& count = totals.at(AwardClass::prefecture, position);
        for (size_t p = 0; p < pref_count; ++p) {
            count.worked += (pref_worked[p] & bit) != 0 ? 1 : 0;
            count.confirmed += (pref_confirmed[p] & bit) != 0 ? 1 : 0;
        }
    }
    return totals;
}

} // namespace ruskel
