// SPDX-License-Identifier: MIT
#include "app/city_search_steps.h"

#include "app/progress.h"
#include "citycode/city_search.h"

namespace ruskel {

namespace {

void show_ok_box(const RunSettings& settings, Toolkit& toolkit, const QString& text) {
    toolkit.message_box(text, BoxButtons::Ok, false, settings.title_short);
}

// Runs scan inside the progress window and returns the display of its hits. The overflow
// message is shown while the progress window is up, as the scan stops.
template <typename Scan>
CityResultDisplay search_in_progress_window(AppData& data, Toolkit& toolkit,
                                            const QString& progress_text, StatusFilter status,
                                            Scan scan) {
    disp_progress(data.windows, data.settings, toolkit, ProgressMode::open, progress_text,
                  QString(), QString());
    const CityFilter filter = city_filter_of(data.search.conditions, data.search.reading_initial);
    const CityScanResult result = scan(filter);
    if (result.overflowed())
        show_ok_box(data.settings, toolkit, result.overflow_message);
    keep_places_of_status(status, data.search.conditions.band_digit1, data.cities.city_work_table,
                          data.cities.city_status_text, data.search.conditions.mode_filter,
                          data.search.city_hits);
    CityResultDisplay display = city_display_of(data.search, data.cities, data.settings.marks);
    toolkit.yield();
    disp_progress(data.windows, data.settings, toolkit, ProgressMode::close, QString(), QString(),
                  QString());
    return display;
}

} // namespace

CityResultDisplay city_display_of(const SearchState& search, const CityTables& cities,
                                  const StatusMarks& marks) {
    return adrs_disp_result(search.city_hits, cities.master, cities.city_work_table,
                            cities.city_status_text, search.conditions, marks.status_marks1,
                            marks.status_marks2);
}

Result<CityResultDisplay> search_disp_code(AppData& data, Toolkit& toolkit, const QString& keyword,
                                           StatusFilter status) {
    const Result<QString> pattern = code_search_pattern(keyword);
    if (!pattern.ok()) {
        show_ok_box(data.settings, toolkit, pattern.message());
        return pattern.failure();
    }
    return search_in_progress_window(
        data, toolkit, code_search_progress_text(), status, [&](const CityFilter& filter) {
            return search_adrs_code(*pattern, data.cities.master, filter, data.search.city_hits,
                                    data.settings.paths.cfg_path);
        });
}

Result<CityResultDisplay> search_adrs_pref(AppData& data, Toolkit& toolkit,
                                           std::optional<int> chosen, StatusFilter status) {
    const int16_t pref = pref_to_search(chosen, data.search.pref_index, default_prefecture);
    if (pref < 1 || pref > pref_count)
        return Failure{}; // no prefecture to search: nothing to say
    return search_in_progress_window(
        data, toolkit, pref_search_progress_text(), status, [&](const CityFilter& filter) {
            return search_pref_entries(pref, data.cities.master, filter, data.search.city_hits,
                                       data.settings.paths.cfg_path);
        });
}

Result<CityResultDisplay> search_adrs_area(AppData& data, Toolkit& toolkit, const QString& keyword,
                                           StatusFilter status) {
    data.search.city_hits.city_hit_count = 0;
    const Result<int16_t> area = area_of_keyword(keyword);
    if (!area.ok()) {
        show_ok_box(data.settings, toolkit, area.message());
        return area.failure();
    }
    return search_in_progress_window(
        data, toolkit, area_search_progress_text(), status, [&](const CityFilter& filter) {
            return search_area_entries(*area, data.cities.master, filter, data.search.city_hits,
                                       data.settings.paths.cfg_path);
        });
}

} // namespace ruskel
