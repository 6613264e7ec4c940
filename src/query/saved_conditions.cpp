// SPDX-License-Identifier: MIT
#include "query/saved_conditions.h"

#include "text/text_fit.h"

#include <array>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

using Value = int16_t (*)(const SearchConditions&);

struct Range {
    int line; // of RUSKEL.INI
    QStringView name;
    int16_t least;
    int16_t most;
    Value value;
};

template <int i> int16_t city_class(const SearchConditions& c) {
    return c.city_class_of(i);
}

// Bands may be 0, "not set", which the dialog and the city-code window replace.
constexpr std::array<Range, 11> ranges{{
    {8, u"city_search_method", 0, 2,
     [](const SearchConditions& c) { return to_number(c.city_search_method); }},
    {9, u"call_search_item", 1, 5,
     [](const SearchConditions& c) { return to_number(c.call_search_item); }},
    {10, u"date_relation", 1, 4,
     [](const SearchConditions& c) { return to_number(c.date_relation); }},
    {11, u"band_digit1", 0, 18, [](const SearchConditions& c) { return c.band_digit1; }},
    {12, u"band_digit2", 0, 18, [](const SearchConditions& c) { return c.band_digit2; }},
    {14, u"city_class 1 (市)", 0, 1, city_class<1>},
    {15, u"city_class 2 (郡)", 0, 1, city_class<2>},
    {16, u"city_class 3 (区)", 0, 1, city_class<3>},
    {17, u"city_class 4 (町)", 0, 1, city_class<4>},
    {18, u"city_class 5 (村)", 0, 1, city_class<5>},
    {19, u"deleted_city_select", 1, 3,
     [](const SearchConditions& c) { return to_number(c.deleted_city_select); }},
}};

} // namespace

bool uses_saved_conditions(const QueryOptions& options) {
    if (options.command == u"export"_s)
        return options.saved_conditions;
    return options.command != u"load"_s && options.command != u"modes"_s &&
           options.command != u"qso"_s;
}

Result<> check_condition_ranges(const SearchConditions& conditions, const QString& ini_path) {
    for (const Range& r : ranges) {
        const int16_t value = r.value(conditions);
        if (value < r.least || value > r.most)
            return Failure{
                0,
                u"ruskel-query: "_s + ini_path + u" line "_s + decimal(r.line) + u" ("_s +
                    r.name.toString() + u") holds "_s + decimal(value) + u", outside "_s +
                    decimal(r.least) + u".."_s + decimal(r.most) +
                    u"; give the condition on the command line, or correct or delete the file"_s};
    }
    return {};
}

} // namespace ruskel
