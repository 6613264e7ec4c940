// SPDX-License-Identifier: MIT
#pragma once
// The three city-code searches over the kind lists of the master: by code pattern, by
// prefecture and by call area. Each scans the lists of the selected classes in a fixed order,
// passes every candidate through one filter (deleted cities, reading) and collects the master
// indexes in the city hit list. No window: the texts of the messages and the progress window
// are returned or given here, and app/city_search_steps.h shows them.
//
// What the city-code window calls: search_disp_code, search_adrs_pref and search_adrs_area of
// app/city_search_steps.h, which run these scans inside the progress window and return the
// lines of citycode/city_result_lines.h.

#include "conditions/date_rules.h"
#include "conditions/search_conditions.h"
#include "hamlog/master_table.h"
#include "hamlog/one_based.h"
#include "text/result.h"

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <optional>

namespace ruskel {

// The city hit list: master indexes of the last search's hits in the order found.
struct CityHitList {
    OneBased<int16_t> city_hit_index; // 1..city_hit_capacity(), allocated at city_capacity
    int16_t city_hit_count = 0;
    // The list holds as many hits as its index has rows (at most 32767, as the master).
    int16_t city_hit_capacity() const { return static_cast<int16_t>(city_hit_index.size()); }
};

// What every candidate must pass, read at the moment of the search.
struct CityFilter {
    std::array<int16_t, 5> city_class{1, 1, 1, 1, 1}; // 市 郡 区 町 村, 1 = scanned
    DeletedCitySelect deleted_city_select = DeletedCitySelect::all;
    QString reading_initial; // the reading box; "全読" or empty lets every reading pass
};
CityFilter city_filter_of(const SearchConditions& conditions, const QString& reading_initial);

// Whether kind list g (1..6) is scanned under filter's classes: 市, 郡 and 区 by their own
// class; of 町村, 町 and 村 only the one that holds exactly the selected towns and villages, so
// no entry is visited twice.
bool kind_list_scanned(const CityFilter& filter, int g);

// Whether master index k passes the deleted-city and reading filters of match_check1.
bool passes_place_filter(int16_t k, const MasterTable& master, const CityFilter& filter);

// Calls visit(k) for every master index that a search of every code would list under filter,
// in the order the searches list them.
template <typename Visit>
void for_each_listed_place(const MasterTable& master, const CityFilter& filter, Visit visit) {
    for (int g = 1; g <= kind_list_count; ++g) {
        if (!kind_list_scanned(filter, g))
            continue;
        const OneBased<int16_t>& list = master.kind_list(g);
        const int32_t count =
            master.kind_count(g) < list.size() ? master.kind_count(g) : list.size();
        for (int32_t position = 1; position <= count; ++position) {
            const int16_t k = list[position];
            if (k >= 1 && k <= master.city_code.size() && passes_place_filter(k, master, filter))
                visit(k);
        }
    }
}

// How a scan ended: every list scanned, or stopped at the capacity of the hit list with the
// message to show (the hits found so far stay and are displayed).
struct CityScanResult {
    QString overflow_message; // empty when the hit list held every hit
    bool overflowed() const { return !overflow_message.isEmpty(); }
};

// match_check1: filters master index k and appends it to hits. Returns false when the hit list
// is full: the count stays at the capacity, overflow_message receives the message (462) with
// number_text, and the whole search must stop.
[[nodiscard]] bool match_check1(int16_t k, QStringView number_text, const MasterTable& master,
                                const CityFilter& filter, CityHitList& hits, QStringView cfg_path,
                                QString& overflow_message);

// The code search: every master entry of the selected lists whose code matches pattern (the
// keyword already normalised; the pattern language of the callsign search, covering the whole
// code, its ASCII letters in either case). Resets the hit count first.
CityScanResult search_adrs_code(QStringView pattern, const MasterTable& master,
                                const CityFilter& filter, CityHitList& hits, QStringView cfg_path);

// The prefecture search: every entry of prefecture pref (1..47). Resets the hit count first.
CityScanResult search_pref_entries(int16_t pref, const MasterTable& master,
                                   const CityFilter& filter, CityHitList& hits,
                                   QStringView cfg_path);

// The area search: every entry of call area area (0..9). Does not reset the hit count: the
// area search resets it before it checks the keyword.
CityScanResult search_area_entries(int16_t area, const MasterTable& master,
                                   const CityFilter& filter, CityHitList& hits,
                                   QStringView cfg_path);

// The code pattern of a keyword as typed: full-width forms to half-width, letters to upper case.
QString city_code_pattern(QStringView keyword);

// The pattern the code search takes from a keyword as typed; (421) for a keyword that leaves no
// pattern.
Result<QString> code_search_pattern(QStringView keyword);

// The prefecture to search: chosen + 1 when an item of the prefecture box is chosen (0-based),
// else pref_index when it is 1..47, else pref_index_default. The result may lie outside 1..47
// (then nothing is searched).
int16_t pref_to_search(std::optional<int> chosen, int16_t pref_index, int16_t pref_index_default);

// The call area of an area keyword: the value of its first character when that is a half-width
// digit; (438) otherwise.
Result<int16_t> area_of_keyword(QStringView keyword);

// Progress texts of the searches.
QString code_search_progress_text();
QString pref_search_progress_text();
QString area_search_progress_text();

} // namespace ruskel
