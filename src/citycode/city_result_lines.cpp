// SPDX-License-Identifier: MIT
#include "citycode/city_result_lines.h"

#include "conditions/date_rules.h"
#include "text/keyword.h"
#include "text/line_break.h"
#include "text/text_fit.h"

#include <array>

using namespace Qt::StringLiterals;

namespace ruskel {

namespace {

constexpr int16_t last_band_slot = 15;

const std::array<QString, last_band_slot>& band_titles() {
    static const std::array<QString, last_band_slot> titles{
        u"1.9M"_s, u"3.5M"_s, u"7M"_s,   u"10M"_s,  u"14M"_s,  u"18M"_s,  u"21M"_s, u"24M"_s,
        u"28M"_s,  u"50M"_s,  u"144M"_s, u"430M"_s, u"1.2G"_s, u"2.4G"_s, u"5.6G"_s};
    return titles;
}

// The modes of the row are listed as logged; a filter typed "cw" finds "CW/".
bool passes_mode(QStringView mode_filter, QStringView status_text) {
    return mode_filter.isEmpty() || mode_filter == all_modes_text() ||
           contains_ascii_ignoring_case(status_text, mode_filter);
}

QString mark_at(QStringView marks, int position) {
    if (marks.size() < position)
        return QString();
    return marks.mid(position - 1, 1).toString();
}

// An empty or out-of-range master entry still gives a line of the full width.
const CityWorkRow& empty_row() {
    static const CityWorkRow row;
    return row;
}

} // namespace

PlaceStatus city_place_status(int16_t selection, const CityWorkRow& row, QStringView status_text,
                              QStringView mode_filter) {
    const bool confirmed = row.confirmed_marks.at(selection) == u'C';
    if (!confirmed && row.worked_marks.at(selection) != u'W')
        return PlaceStatus::not_worked;
    if (!passes_mode(mode_filter, status_text))
        return PlaceStatus::not_worked;
    return confirmed ? PlaceStatus::confirmed : PlaceStatus::worked;
}

QString city_status_mark(int16_t selection, const CityWorkRow& row, QStringView status_text,
                         QStringView mode_filter, QStringView marks) {
    if (selection == frame_column)
        return mark_at(marks, 4);
    if (selection < 1 || selection > all_bands_column)
        return QString();
    switch (city_place_status(selection, row, status_text, mode_filter)) {
    case PlaceStatus::confirmed:
        return mark_at(marks, 3);
    case PlaceStatus::worked:
        return mark_at(marks, 2);
    default:
        return mark_at(marks, 1);
    }
}

QString city_result_line(int32_t k, const MasterTable& master, const CityWorkRow& row,
                         QStringView status_text, const SearchConditions& conditions,
                         QStringView marks1, QStringView marks2) {
    QString line =
        city_status_mark(conditions.band_digit1, row, status_text, conditions.mode_filter, marks1) +
        city_status_mark(conditions.band_digit2, row, status_text, conditions.mode_filter, marks2);
    line += u' ';
    line += fix_width(master.city_code.view(k), 6);
    line += u' ';
    line += fix_width(master.city_deleted.view(k), 2);
    line += fix_width(master.city_name.view(k), 28);
    line += u' ';
    line += fix_width(master.city_reading.view(k), 2);
    return line;
}

QString no_city_match_line() {
    return u"一致する都市Codeは見つかりませんでした。"_s;
}

QString no_city_match_advice() {
    return u"検索条件を見直して下さい。"_s;
}

QString city_count_label(int16_t city_hit_count) {
    return decimal(city_hit_count) + u"件のデータが見つかりました。"_s + crlf() +
           u"ﾃﾞｰﾀをﾀﾞﾌﾞﾙｸﾘｯｸするとｺｰﾙｻｲﾝを検索します。"_s;
}

QString set_freq_title_sub1(int16_t selection) {
    if (selection >= 1 && selection <= last_band_slot)
        return band_titles()[static_cast<size_t>(selection - 1)];
    if (selection == all_bands_column)
        return u"全周波数"_s;
    if (selection == frame_column)
        return u"空欄"_s;
    return QString();
}

std::optional<QString> set_freq_title(int16_t band_digit1, int16_t band_digit2,
                                      qsizetype list_lines) {
    if (list_lines <= 0)
        return std::nullopt;
    const QString a = set_freq_title_sub1(band_digit1);
    QString a2 = set_freq_title_sub1(band_digit2);
    if (!a.isEmpty() && band_digit2 == all_bands_column)
        a2 = u"全周波"_s; // the shorter label, for space
    if (!a.isEmpty() && !a2.isEmpty())
        return a + crlf() + u"│┌"_s + a2;
    if (!a.isEmpty())
        return crlf() + u"┌"_s + a;
    if (!a2.isEmpty())
        return crlf() + u"┌"_s + a2;
    return QString();
}

CityResultDisplay adrs_disp_result(const CityHitList& hits, const MasterTable& master,
                                   const CityWorkTable& work,
                                   const OneBased<QString>& city_status_text,
                                   const SearchConditions& conditions, QStringView marks1,
                                   QStringView marks2) {
    CityResultDisplay display;
    if (hits.city_hit_count <= 0) {
        display.lines.push_back({no_city_match_line(), -1});
        display.count_label = no_city_match_advice();
    } else {
        display.count_label = city_count_label(hits.city_hit_count);
        display.lines.reserve(static_cast<size_t>(hits.city_hit_count));
        for (int16_t i = 1; i <= hits.city_hit_count; ++i) {
            const int16_t k = hits.city_hit_index[i];
            const CityWorkRow& row = k <= work.size() ? work[k] : empty_row();
            const QStringView status =
                k <= city_status_text.size() ? QStringView(city_status_text[k]) : QStringView();
            display.lines.push_back(
                {city_result_line(k, master, row, status, conditions, marks1, marks2), k});
        }
    }
    display.header_label = set_freq_title(conditions.band_digit1, conditions.band_digit2,
                                          static_cast<qsizetype>(display.lines.size()))
                               .value_or(QString());
    return display;
}

} // namespace ruskel
