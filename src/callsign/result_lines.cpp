// SPDX-License-Identifier: MIT
#include "callsign/result_lines.h"

#include "conditions/search_conditions.h"
#include "text/line_break.h"
#include "text/text_fit.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ruskel {

namespace {} // namespace

int result_number_width_for(int32_t qso_count) {
    return std::max<int>(result_number_width, static_cast<int>(decimal(qso_count).size()));
}

QString result_line(int32_t k, const QsoRecord& record, SearchItem call_search_item,
                    int number_width) {
    const DecodedQso qso = decoded(record);
    const QChar blank = u' ';
    QString line;
    line.reserve(number_width + 48);
    line += decimal(k).rightJustified(number_width, blank);
    line += blank;
    line += qso.call.view();
    line += qso.portable.view();
    line += blank;
    line += qso.date.view();
    line += blank;
    line += qso.time.view();
    line += blank;
    line += qso.freq.view();
    line += blank;
    line +=
        call_search_item == SearchItem::grid_locator ? qso.grid_locator.view() : qso.code.view();
    line += u"  "_s;
    line += qso.qsl_sent.view();
    line += blank;
    line += qso.qsl_rcvd.view();
    return line;
}

QString column_header(SearchItem call_search_item, int number_width) {
    const QString header = call_search_item == SearchItem::grid_locator
                               ? u"  No. CALLSIGN      DATE    TIME   FREQ.   G.L.   S R"_s
                               : u"  No. CALLSIGN      DATE    TIME   FREQ.   CODE   S R"_s;
    return QString(std::max(0, number_width - result_number_width), u' ') + header;
}

QString no_match_line() {
    return u"一致するコールサインは見つかりませんでした。"_s;
}

QString no_match_message() {
    return u"検索条件を見直して下さい。"_s;
}

QString keyword_too_long_line(int field_width) {
    return u"キーワードが長すぎます。この項目は"_s + decimal(field_width) + u"文字までです。"_s;
}

QString keyword_too_long_message() {
    return u"キーワードを短くして下さい。"_s;
}

QString count_message_marker() {
    return u"件の交信データが見つかりました。"_s;
}

QString count_message(int32_t call_hit_count, bool log_visible) {
    QString message = decimal(call_hit_count) + count_message_marker();
    if (log_visible)
        message += crlf() + u"ｺｰﾙｻｲﾝをｸﾘｯｸすると詳細表示します。"_s;
    return message;
}

QString start_hint() {
    return u"keywordを入力して下さい。"_s + crlf() +
           u"     ?:任意の1文字        *:任意の数の文字"_s + crlf() +
           u"     #:任意の1文字の数値"_s + crlf();
}

QString condition_hint() {
    return u"検索条件を変更した場合は検索ボタンを"_s + crlf() +
           u"クリックして検索結果を更新して下さい。"_s;
}

QString item_name(SearchItem call_search_item) {
    switch (call_search_item) {
    case SearchItem::call:
        return u"CALL"_s;
    case SearchItem::code:
        return u"都市Code"_s;
    case SearchItem::grid_locator:
        return u"G.L."_s;
    case SearchItem::freq:
        return u"周波数"_s;
    case SearchItem::name:
        return u"名前"_s;
    default:
        return {};
    }
}

QString callsign_window_caption(QStringView title_long, QStringView mode_filter) {
    return u"コールサイン検索　"_s + u"[ "_s + title_long.toString() + u"] "_s + u"【"_s +
           mode_filter.toString() + u"】"_s;
}

std::array<QStringView, 16> detail_views(const DecodedQso& qso, QStringView qth,
                                         QStringView remarks1, QStringView remarks2,
                                         QString& call_with_portable) {
    // The call is blank-filled to its 7 characters before the portable suffix is appended, so
    // "JA1ABC" with "/1" reads "JA1ABC /1".
    call_with_portable.resize(0);
    call_with_portable += qso.call.view();
    call_with_portable += qso.portable.view();
    const std::array<QStringView, 16> raw{call_with_portable,
                                          qso.date.view(),
                                          qso.time.view(),
                                          qso.his_rst.view(),
                                          qso.my_rst.view(),
                                          qso.freq.view(),
                                          qso.mode.view(),
                                          qso.code.view(),
                                          qso.grid_locator.view(),
                                          qso.name.view(),
                                          qth,
                                          qso.qsl_via.view(),
                                          remarks1,
                                          remarks2,
                                          qso.qsl_sent.view(),
                                          qso.qsl_rcvd.view()};
    std::array<QStringView, 16> views;
    std::transform(raw.begin(), raw.end(), views.begin(), trim_blanks);
    return views;
}

std::array<QString, 16> detail_texts(const QsoRecord& qso, QStringView qth, QStringView remarks1,
                                     QStringView remarks2) {
    QString call_with_portable;
    const DecodedQso fields = decoded(qso);
    const std::array<QStringView, 16> views =
        detail_views(fields, qth, remarks1, remarks2, call_with_portable);
    std::array<QString, 16> texts;
    std::transform(views.begin(), views.end(), texts.begin(),
                   [](QStringView text) { return text.toString(); });
    return texts;
}

} // namespace ruskel
