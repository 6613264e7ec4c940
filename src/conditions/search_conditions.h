// SPDX-License-Identifier: MIT
#pragma once
// The search conditions shared by both searches, restored from RUSKEL.INI and set in the
// search-condition dialog.

#include <QString>
#include <array>
#include <cstdint>
#include <type_traits>

namespace ruskel {

inline constexpr int16_t band_digit1_default = 16; // "全周波数"
inline constexpr int16_t band_digit2_default = 10; // " 50MHz"

// What the keyword of the callsign search is matched against.
enum class SearchItem : int16_t {
    call = 1,         // CALL
    code = 2,         // 都市Code
    grid_locator = 3, // G.L.
    freq = 4,         // 周波数
    name = 5,         // 名前
};

// How a contact's date is compared with the search date.
enum class DateRelation : int16_t {
    on_or_before = 1, // 以前
    on_day = 2,       // 上記日付のみ
    on_or_after = 3,  // 以降
    any_date = 4,     // 無条件
};

// How the city-code window searches; the number also picks the overflow message's list number.
enum class CitySearchMethod : int16_t {
    by_code = 0, // コード検索
    by_pref = 1, // 都道府県検索
    by_area = 2, // エリア検索
};

// Which cities the city-code search lists by their deleted mark.
enum class DeletedCitySelect : int16_t {
    all = 1,     // 全都市選択
    valid = 2,   // 有効都市のみ
    deleted = 3, // 消滅都市のみ
};

// A choice as the number RUSKEL.INI and ruskel-query hold, and back. A number outside the named
// values is kept as it is, so a state file read and written again holds what it held.
template <typename Choice>
requires std::is_enum_v<Choice>
constexpr int16_t to_number(Choice choice) {
    return static_cast<int16_t>(choice);
}
template <typename Choice>
requires std::is_enum_v<Choice>
constexpr Choice choice_of_number(int16_t number) {
    return static_cast<Choice>(number);
}

struct SearchConditions {
    CitySearchMethod city_search_method = CitySearchMethod::by_code;
    SearchItem call_search_item = SearchItem::call;
    DateRelation date_relation = DateRelation::any_date;
    QString search_date;                       // "yyyy-mm-dd", read by position
    int16_t band_digit1 = band_digit1_default; // 1..18 into band_label, 0 = not set
    int16_t band_digit2 = band_digit2_default;
    std::array<int16_t, 5> city_class{1, 1, 1, 1, 1}; // 市 郡 区 町 村
    DeletedCitySelect deleted_city_select = DeletedCitySelect::all;
    QString mode_filter; // "全ﾓｰﾄﾞ" or a mode text; empty counts as all modes

    int16_t& city_class_of(int i) { return city_class[static_cast<size_t>(i - 1)]; }
    int16_t city_class_of(int i) const { return city_class[static_cast<size_t>(i - 1)]; }
};

// The dialog's bookkeeping while it is open.
struct ConditionDialogState {
    int16_t condition_caller = 0;     // 0 closed, else the opening window's number (1 or 4)
    bool conditions_changed = false;  // set by 設 定, cleared by Cancel and when taken
    QString snapshot_date;            // search_date when the dialog opened
    DateRelation snapshot_relation{}; // date_relation when the dialog opened
};

} // namespace ruskel
