// SPDX-License-Identifier: MIT
#pragma once
// Award totals: for each class of place (cities, counties, wards, towns, villages as the
// master classifies them, every listed place, and the prefectures) and each band slot and all
// bands together, how many places are worked and how many confirmed. Counted from the work
// table with the marks' own rule, over the places a search of every code lists under the same
// filter, so each count equals the count of marks in that listing.

#include "citycode/city_search.h"
#include "citycode/work_table.h"
#include "hamlog/master_table.h"
#include "hamlog/one_based.h"

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>

namespace ruskel {

enum class AwardClass : int8_t { city, county, ward, town, village, all, prefecture };
inline constexpr int award_class_count = 7;

// city, county, ward, town, village, all, prefecture.
QString award_class_name(AwardClass award_class);
// 市, 郡, 区, 町, 村, 合計, 都道府県.
QString award_class_label(AwardClass award_class);
// The column label of band position 1..15 ("1.9M" .. "5.6G"), "all" for 16.
QString award_band_name(int position);

// Whether the totals have a row for this class under filter's classes: every place class that
// is searched, and always every listed place and the prefectures.
bool award_class_shown(AwardClass award_class, const CityFilter& filter);

struct AwardCount {
    int32_t worked = 0;    // worked or confirmed
    int32_t confirmed = 0; // confirmed
    friend bool operator==(const AwardCount&, const AwardCount&) = default;
};

struct AwardTotals {
    // counts[class][position - 1] for band positions 1..16 (16: every band).
    std::array<std::array<AwardCount, all_bands_position>, award_class_count> counts{};

    const AwardCount& at(AwardClass award_class, int position) const {
        return counts[static_cast<size_t>(award_class)][static_cast<size_t>(position - 1)];
    }
    AwardCount& at(AwardClass award_class, int position) {
        return counts[static_cast<size_t>(award_class)][static_cast<size_t>(position - 1)];
    }
};

// The totals of the places a search of every code lists under filter, with their status under
// mode_filter. A prefecture counts as worked (confirmed) on a band when one of its listed
// places is.
AwardTotals award_totals(const MasterTable& master, const CityWorkTable& work,
                         const OneBased<QString>& city_status_text, const CityFilter& filter,
                         QStringView mode_filter);

} // namespace ruskel
