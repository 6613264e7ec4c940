// SPDX-License-Identifier: MIT
#include "query/export_fields.h"

#include "callsign/band_slot.h"
#include "callsign/search_call.h"
#include "text/text_fit.h"

#include <QDate>
#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

bool is_digit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool all_digits(QStringView text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), is_digit);
}

int two_digit_value(QStringView text) {
    return (text[0].unicode() - u'0') * 10 + (text[1].unicode() - u'0');
}

void append_two_digits(QString& out, int n) {
    out += QChar(u'0' + n / 10);
    out += QChar(u'0' + n % 10);
}

// "yy-mm-dd" with digits in every place.
bool is_date_shape(QStringView d) {
    return d.size() == 8 && all_digits(d.mid(0, 2)) && all_digits(d.mid(3, 2)) &&
           all_digits(d.mid(6, 2));
}

// "hh:mmJ" or "hh:mmU".
bool is_time_shape(QStringView t) {
    return t.size() == 6 && all_digits(t.mid(0, 2)) && all_digits(t.mid(3, 2)) &&
           (t[5] == u'J' || t[5] == u'U');
}

constexpr int minutes_per_day = 24 * 60;
constexpr int japan_offset_minutes = 9 * 60;

// ADIF band names of the program's band slots 1..15, by the band edges of ADIF's Band
// enumeration: 1.9MHz 160m, 3.5/3.8MHz 80m, ... 430MHz 70cm, 1.2GHz 23cm, 2.4GHz 13cm,
// 5.6GHz 6cm.
constexpr std::array<QStringView, 16> band_names{u"",     u"160m", u"80m",  u"40m", u"30m", u"20m",
                                                 u"17m",  u"15m",  u"12m",  u"10m", u"6m",  u"2m",
                                                 u"70cm", u"23cm", u"13cm", u"6cm"};

struct ModeMapping {
    QStringView logged; // upper case
    QStringView mode;
    QStringView submode;
};

// Every mode of ADIF's Mode enumeration and every submode with its parent that fits the
// three characters of the mode field (modes ADIF keeps for import only are left out), and the
// short forms that the three characters leave of RTTY and SSTV.
constexpr std::array mode_mappings{ModeMapping{u"AM", u"AM", {}},
                                   ModeMapping{u"ATV", u"ATV", {}},
                                   ModeMapping{u"CLO", u"CLO", {}},
                                   ModeMapping{u"CW", u"CW", {}},
                                   ModeMapping{u"FAX", u"FAX", {}},
                                   ModeMapping{u"FM", u"FM", {}},
                                   ModeMapping{u"FT8", u"FT8", {}},
                                   ModeMapping{u"JT4", u"JT4", {}},
                                   ModeMapping{u"JT9", u"JT9", {}},
                                   ModeMapping{u"PAC", u"PAC", {}},
                                   ModeMapping{u"PAX", u"PAX", {}},
                                   ModeMapping{u"PKT", u"PKT", {}},
                                   ModeMapping{u"PSK", u"PSK", {}},
                                   ModeMapping{u"Q15", u"Q15", {}},
                                   ModeMapping{u"ROS", u"ROS", {}},
                                   ModeMapping{u"SSB", u"SSB", {}},
                                   ModeMapping{u"T10", u"T10", {}},
                                   ModeMapping{u"V4", u"V4", {}},
                                   ModeMapping{u"VOI", u"VOI", {}},
                                   ModeMapping{u"USB", u"SSB", u"USB"},
                                   ModeMapping{u"LSB", u"SSB", u"LSB"},
                                   ModeMapping{u"PCW", u"CW", u"PCW"},
                                   ModeMapping{u"FT4", u"MFSK", u"FT4"},
                                   ModeMapping{u"JS8", u"MFSK", u"JS8"},
                                   ModeMapping{u"Q65", u"MFSK", u"Q65"},
                                   ModeMapping{u"DMR", u"DIGITALVOICE", u"DMR"},
                                   ModeMapping{u"M17", u"DIGITALVOICE", u"M17"},
                                   ModeMapping{u"RTY", u"RTTY", {}},
                                   ModeMapping{u"RTT", u"RTTY", {}},
                                   ModeMapping{u"SST", u"SSTV", {}}};

bool is_letter_between(QChar c, char16_t first, char16_t last) {
    const QChar upper = c.toUpper();
    return upper >= first && upper <= last;
}

// The order of the fields follows ADIF's own grouping: the contact, then the QSL, then the
// place, then the program's own fields.
class FieldList {
public:
    explicit FieldList(std::vector<ExportField>& fields) : m_fields(fields) { m_fields.clear(); }

    // An ADIF field of type String; text beyond ASCII cannot go there and is kept in the
    // program's field of the same name instead.
    void text(QStringView name, QString value) {
        if (is_ascii(value))
            add(name, std::move(value), false, false);
        else
            add(name, std::move(value), true, false);
    }
    // A field with an _INTL twin (NAME, QTH, COMMENT, NOTES).
    void intl_text(QStringView name, QString value) { add(name, std::move(value), false, true); }
    void app(QStringView name, QString value) { add(name, std::move(value), true, false); }

private:
    void add(QStringView name, QString value, bool app, bool intl) {
        if (!value.isEmpty())
            m_fields.push_back(ExportField{name, std::move(value), app, intl});
    }
    std::vector<ExportField>& m_fields;
};

} // namespace

UtcDateTime utc_date_time(QStringView date_field, QStringView time_field) {
    const QStringView d = trim_blanks(date_field);
    const QStringView t = trim_blanks(time_field);
    if (!is_date_shape(d) || !is_time_shape(t))
        return {};
    QDate date(century_of(d) * 100 + two_digit_value(d.mid(0, 2)), two_digit_value(d.mid(3, 2)),
               two_digit_value(d.mid(6, 2)));
    const int hour = two_digit_value(t.mid(0, 2));
    const int minute = two_digit_value(t.mid(3, 2));
    if (!date.isValid() || hour > 23 || minute > 59)
        return {};
    int minutes = hour * 60 + minute;
    if (t[5] == u'J') {
        minutes -= japan_offset_minutes;
        if (minutes < 0) {
            minutes += minutes_per_day;
            date = date.addDays(-1);
        }
    }
    UtcDateTime utc;
    utc.date = QString::number(date.year()).rightJustified(4, u'0');
    append_two_digits(utc.date, date.month());
    append_two_digits(utc.date, date.day());
    append_two_digits(utc.time, minutes / 60);
    append_two_digits(utc.time, minutes % 60);
    return utc;
}

QString adif_band(QStringView freq_field) {
    const BandSlot slot = band_slot_of(freq_field);
    if (slot < 1 || slot >= static_cast<BandSlot>(band_names.size()))
        return {};
    return band_names[static_cast<size_t>(slot)].toString();
}

QString adif_freq(QStringView freq_field) {
    const QStringView f = trim_blanks(freq_field);
    const auto points = std::count(f.begin(), f.end(), u'.');
    const auto digits = std::count_if(f.begin(), f.end(), is_digit);
    if (digits == 0 || points > 1 || digits + points != f.size())
        return {};
    return f.toString();
}

AdifMode adif_mode(QStringView mode_field) {
    const QString logged = trim_blanks(mode_field).toString().toUpper();
    for (const ModeMapping& m : mode_mappings)
        if (m.logged == logged)
            return AdifMode{m.mode.toString(), m.submode.toString()};
    return {};
}

QString adif_state(QStringView code_field) {
    const QStringView code = trim_blanks(code_field);
    const bool city_county_or_ward = code.size() >= 4 && code.size() <= 6 && all_digits(code);
    const bool town_or_village =
        code.size() == 6 && all_digits(code.left(5)) && code[5] >= u'A' && code[5] <= u'Z';
    if (!city_county_or_ward && !town_or_village)
        return {};
    const int prefecture = two_digit_value(code);
    if (prefecture < 1 || prefecture > 47)
        return {};
    return code.left(2).toString();
}

QString adif_qsl_sent(QStringView mark) {
    return trim_blanks(mark).isEmpty() ? QString() : u"Y"_s;
}

QString adif_qsl_rcvd(QStringView mark) {
    return trim_blanks(mark).isEmpty() ? u"N"_s : u"Y"_s;
}

bool is_gridsquare(QStringView g) {
    if (g.size() != 2 && g.size() != 4 && g.size() != 6 && g.size() != 8)
        return false;
    for (qsizetype i = 0; i < g.size(); ++i) {
        const qsizetype pair = i / 2;
        const bool fits = pair == 0   ? is_letter_between(g[i], u'A', u'R')
                          : pair == 2 ? is_letter_between(g[i], u'A', u'X')
                                      : is_digit(g[i]);
        if (!fits)
            return false;
    }
    return true;
}

bool is_ascii(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

QString export_text(QStringView text) {
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text)
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F)
            kept += c;
    return trim_blanks(kept).toString();
}

void export_fields(const QsoRecord& qso, QStringView qth, QStringView remarks1,
                   QStringView remarks2, std::vector<ExportField>& fields) {
    FieldList list(fields);
    list.text(u"CALL", export_text(qso.call.trimmed()) + export_text(qso.portable.trimmed()));

    const UtcDateTime utc = utc_date_time(qso.date.view(), qso.time.view());
    list.text(u"QSO_DATE", utc.date);
    list.text(u"TIME_ON", utc.time);

    list.text(u"BAND", adif_band(qso.freq.view()));
    const QString freq = adif_freq(qso.freq.view());
    list.text(u"FREQ", freq);

    const AdifMode mode = adif_mode(qso.mode.view());
    list.text(u"MODE", mode.mode);
    list.text(u"SUBMODE", mode.submode);

    list.text(u"RST_SENT", export_text(qso.his_rst.view()));
    list.text(u"RST_RCVD", export_text(qso.my_rst.view()));

    list.text(u"QSL_SENT", adif_qsl_sent(qso.qsl_sent.view()));
    list.text(u"QSL_RCVD", adif_qsl_rcvd(qso.qsl_rcvd.view()));
    list.text(u"QSL_VIA", export_text(qso.qsl_via.view()));

    const QString grid = export_text(qso.grid_locator.view());
    if (is_gridsquare(grid))
        list.text(u"GRIDSQUARE", grid);
    list.intl_text(u"NAME", export_text(qso.name.view()));
    list.intl_text(u"QTH", export_text(qth));
    list.intl_text(u"COMMENT", export_text(remarks1));
    list.intl_text(u"NOTES", export_text(remarks2));
    list.text(u"STATE", adif_state(qso.code.view()));

    // What the ADIF fields above do not hold exactly as logged.
    list.app(u"CODE", export_text(qso.code.view()));
    if (!is_gridsquare(grid))
        list.app(u"GL", grid);
    if (freq.isEmpty())
        list.app(u"FREQ", export_text(qso.freq.view()));
    const QString logged_mode = export_text(qso.mode.view());
    if (logged_mode != (mode.submode.isEmpty() ? mode.mode : mode.submode))
        list.app(u"MODE", logged_mode);
    list.app(u"DATE", export_text(qso.date.view()));
    list.app(u"TIME", export_text(qso.time.view()));
    list.app(u"QSL_SENT", export_text(qso.qsl_sent.view()));
    list.app(u"QSL_RCVD", export_text(qso.qsl_rcvd.view()));
}

} // namespace ruskel
