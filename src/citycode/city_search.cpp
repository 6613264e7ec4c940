// SPDX-License-Identifier: MIT
#include "citycode/city_search.h"

#include "conditions/pattern.h"
#include "text/keyword.h"
#include "text/line_break.h"
#include "text/text_fit.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace ruskel {

namespace {

constexpr int scan_steps = 6;
constexpr int towns = 4;    // city_class 4: 町
constexpr int villages = 5; // city_class 5: 村

// The number texts of the six scan steps (lists 市, 郡, 区, 町村, 町, 村) for each search.
constexpr std::array<std::array<char16_t[6], scan_steps>, 3> number_texts{{
    {u"(411)", u"(412)", u"(413)", u"(414)", u"(415)", u"(416)"},
    {u"(451)", u"(452)", u"(453)", u"(454)", u"(455)", u"(456)"},
    {u"(431)", u"(432)", u"(433)", u"(434)", u"(435)", u"(436)"},
}};

bool is_set(const CityFilter& filter, int c) {
    return filter.city_class[static_cast<size_t>(c - 1)] == 1;
}

QString overflow_message(int16_t capacity, QStringView number_text, QStringView cfg_path) {
    return u"検索一致ﾃﾞｰﾀ数が最大処理個数["_s + decimal(capacity) + u"]を超えています。"_s +
           number_text.toString() + crlf() + u"環境設定ﾌｧｲﾙ["_s + cfg_path.toString() +
           u"]の設定値を変更して下さい。(462)"_s + crlf();
}

bool passes_deleted_filter(DeletedCitySelect select, QStringView deleted) {
    switch (select) {
    case DeletedCitySelect::all:
        return true;
    case DeletedCitySelect::valid:
        return trim_blanks(deleted) != u"＊";
    case DeletedCitySelect::deleted:
        return deleted == u"＊";
    default:
        return false;
    }
}

bool passes_reading_filter(QStringView reading_initial, QStringView reading) {
    if (reading_initial.isEmpty() || reading_initial == all_readings_text())
        return true;
    return equals_exact(reading, reading_initial);
}

// Walks the scanned lists in their order; every master index that wanted() accepts goes to
// match_check1 until the hit list is full.
template <typename Wanted>
CityScanResult scan_lists(CitySearchMethod search, const MasterTable& master,
                          const CityFilter& filter, CityHitList& hits, QStringView cfg_path,
                          Wanted wanted) {
    CityScanResult result;
    for (int g = 1; g <= scan_steps; ++g) {
        if (!kind_list_scanned(filter, g))
            continue;
        const QStringView number_text(
            number_texts[static_cast<size_t>(to_number(search))][static_cast<size_t>(g - 1)]);
        const OneBased<int16_t>& list = master.kind_list(g);
        const int32_t count = std::min<int32_t>(master.kind_count(g), list.size());
        for (int32_t position = 1; position <= count; ++position) {
            const int16_t k = list[position];
            if (k < 1 || k > master.city_code.size() || !wanted(k))
                continue;
            if (!match_check1(k, number_text, master, filter, hits, cfg_path,
                              result.overflow_message))
                return result;
        }
    }
    return result;
}

} // namespace

bool kind_list_scanned(const CityFilter& filter, int g) {
    const bool t = is_set(filter, towns);
    const bool v = is_set(filter, villages);
    switch (g) {
    case 1:
    case 2:
    case 3:
        return is_set(filter, g);
    case 4:
        return t && v;
    case 5:
        return t && !v;
    default:
        return !t && v;
    }
}

bool passes_place_filter(int16_t k, const MasterTable& master, const CityFilter& filter) {
    return passes_deleted_filter(filter.deleted_city_select, master.city_deleted.view(k)) &&
           passes_reading_filter(filter.reading_initial, master.city_reading.view(k));
}

CityFilter city_filter_of(const SearchConditions& conditions, const QString& reading_initial) {
    return CityFilter{conditions.city_class, conditions.deleted_city_select, reading_initial};
}

bool match_check1(int16_t k, QStringView number_text, const MasterTable& master,
                  const CityFilter& filter, CityHitList& hits, QStringView cfg_path,
                  QString& overflow_message_out) {
    if (!passes_place_filter(k, master, filter))
        return true;
    const int16_t capacity = hits.city_hit_capacity();
    if (hits.city_hit_count >= capacity) {
        overflow_message_out = overflow_message(capacity, number_text, cfg_path);
        hits.city_hit_count = capacity;
        return false;
    }
    ++hits.city_hit_count;
    hits.city_hit_index[hits.city_hit_count] = k;
    return true;
}

CityScanResult search_adrs_code(QStringView pattern, const MasterTable& master,
                                const CityFilter& filter, CityHitList& hits, QStringView cfg_path) {
    hits.city_hit_count = 0;
    const Pattern compiled(pattern, LetterCase::ignored);
    return scan_lists(CitySearchMethod::by_code, master, filter, hits, cfg_path,
                      [&](int16_t k) { return compiled.matches(master.city_code.view(k)); });
}

CityScanResult search_pref_entries(int16_t pref, const MasterTable& master,
                                   const CityFilter& filter, CityHitList& hits,
                                   QStringView cfg_path) {
    hits.city_hit_count = 0;
    return scan_lists(CitySearchMethod::by_pref, master, filter, hits, cfg_path,
                      [&](int16_t k) { return master.city_pref[k] == pref; });
}

CityScanResult search_area_entries(int16_t area, const MasterTable& master,
                                   const CityFilter& filter, CityHitList& hits,
                                   QStringView cfg_path) {
    return scan_lists(CitySearchMethod::by_area, master, filter, hits, cfg_path,
                      [&](int16_t k) { return master.city_area[k] == area; });
}

QString city_code_pattern(QStringView keyword) {
    return normalise_keyword(keyword);
}

Result<QString> code_search_pattern(QStringView keyword) {
    QString pattern = city_code_pattern(keyword);
    if (pattern.isEmpty())
        return Failure{421, u"検索文字列が設定されていません。(421)"_s};
    return pattern;
}

int16_t pref_to_search(std::optional<int> chosen, int16_t pref_index, int16_t pref_index_default) {
    if (chosen && *chosen >= 0)
        return static_cast<int16_t>(std::min(*chosen + 1, 32767));
    if (pref_index >= 1 && pref_index <= pref_count)
        return pref_index;
    return pref_index_default;
}

Result<int16_t> area_of_keyword(QStringView keyword) {
    const char16_t first = keyword.isEmpty() ? u'\0' : keyword[0].unicode();
    if (first < u'0' || first > u'9')
        return Failure{438, u"検索文字列の先頭を 0 ～ 9 に設定して下さい。(438)"_s};
    return static_cast<int16_t>(first - u'0');
}

QString code_search_progress_text() {
    return u"都市Code検索中です。"_s + crlf() + u"暫くお待ち下さい。"_s;
}

QString pref_search_progress_text() {
    return u"都道府県検索中です。"_s + crlf() + u"暫くお待ち下さい。"_s;
}

QString area_search_progress_text() {
    return u"エリア検索中です。"_s + crlf() + u"暫くお待ち下さい。"_s;
}

} // namespace ruskel
