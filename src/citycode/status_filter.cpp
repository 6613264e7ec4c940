// SPDX-License-Identifier: MIT
#include "citycode/status_filter.h"

#include <array>

using namespace Qt::StringLiterals;

namespace ruskel {

namespace {

struct NamedFilter {
    QStringView name;
    StatusFilter filter;
};

constexpr std::array named_filters{
    NamedFilter{u"all", StatusFilter::all},
    NamedFilter{u"not-worked", StatusFilter::not_worked},
    NamedFilter{u"worked", StatusFilter::worked},
    NamedFilter{u"not-confirmed", StatusFilter::not_confirmed},
    NamedFilter{u"confirmed", StatusFilter::confirmed},
};

} // namespace

bool status_passes(StatusFilter filter, PlaceStatus status) {
    switch (filter) {
    case StatusFilter::all:
        return true;
    case StatusFilter::not_worked:
        return status == PlaceStatus::not_worked;
    case StatusFilter::worked:
        return status != PlaceStatus::not_worked;
    case StatusFilter::not_confirmed:
        return status != PlaceStatus::confirmed;
    case StatusFilter::confirmed:
        return status == PlaceStatus::confirmed;
    }
    return true;
}

std::optional<StatusFilter> status_filter_named(QStringView name) {
    for (const NamedFilter& named : named_filters)
        if (named.name == name)
            return named.filter;
    return std::nullopt;
}

QString status_filter_name(StatusFilter filter) {
    for (const NamedFilter& named : named_filters)
        if (named.filter == filter)
            return named.name.toString();
    return QString();
}

void keep_places_of_status(StatusFilter filter, int16_t selection, const CityWorkTable& work,
                           const OneBased<QString>& city_status_text, QStringView mode_filter,
                           CityHitList& hits) {
    if (filter == StatusFilter::all || selection < 1 || selection > all_bands_column)
        return;
    static const CityWorkRow no_marks;
    int16_t kept = 0;
    for (int16_t i = 1; i <= hits.city_hit_count; ++i) {
        const int16_t k = hits.city_hit_index[i];
        const CityWorkRow& row = k >= 1 && k <= work.size() ? work[k] : no_marks;
        const QStringView modes = k >= 1 && k <= city_status_text.size()
                                      ? QStringView(city_status_text[k])
                                      : QStringView();
        if (status_passes(filter, city_place_status(selection, row, modes, mode_filter)))
            hits.city_hit_index[++kept] = k;
    }
    hits.city_hit_count = kept;
}

} // namespace ruskel
