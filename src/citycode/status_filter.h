// SPDX-License-Identifier: MIT
#pragma once
// The status filter of the city-code searches: keep only the places that show a given status
// in the first band column (not worked, worked, not confirmed, confirmed), judged by the same
// rule as the column's mark.

#include "citycode/city_result_lines.h"
#include "citycode/city_search.h"
#include "citycode/work_table.h"
#include "hamlog/one_based.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace ruskel {

enum class StatusFilter : int8_t {
    all,           // every place
    not_worked,    // the not-worked mark (also worked, but not in the mode condition)
    worked,        // the worked or the confirmed mark
    not_confirmed, // the not-worked or the worked mark
    confirmed,     // the confirmed mark
};

bool status_passes(StatusFilter filter, PlaceStatus status);

// The names ruskel-query takes: all, not-worked, worked, not-confirmed, confirmed.
std::optional<StatusFilter> status_filter_named(QStringView name);
QString status_filter_name(StatusFilter filter);

// Keeps in hits, in their order, the places whose status on band selection passes filter.
// A selection that shows no band (17, the frame column, or none) has no status to judge, and
// every place stays.
void keep_places_of_status(StatusFilter filter, int16_t selection, const CityWorkTable& work,
                           const OneBased<QString>& city_status_text, QStringView mode_filter,
                           CityHitList& hits);

} // namespace ruskel
