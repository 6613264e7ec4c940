// SPDX-License-Identifier: MIT
#include "query/export_fields.h"

#include "callsign/search_call.h"
#include "conditions/band_slot.h"
#include "text/text_fit.h"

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

// n in exactly `width` decimal digits, leading zeros included.
void put_digits(char16_t* out, int n, int width) {
    for (int i = width - 1; i >= 0; --i, n /= 10)
        out[i] = static_cast<char16_t>(u'0' + n % 10);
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

// Days of a month of the Gregorian calendar, 29 February in leap years.
int days_of_month(int year, int month) {
    static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[static_cast<size_t>(month - 1)];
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

// A locator's letters are ASCII, upper or lower case.
bool is_letter_between(QChar c, char16_t first, char16_t last) {
    char16_t upper = c.unicode();
    if (upper >= u'a' && upper <= u'z')
        upper = static_cast<char16_t>(upper - u'a' + u'A');
    return upper >= first && upper <= last;
}

bool is_control(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

bool has_control(QStringView text) {
    const char16_t* chars = text.utf16();
    bool found = false;
    for (qsizetype i = 0; i < text.size(); ++i)
        found |= chars[i] < 0x20 || chars[i] == 0x7F;
    return found;
}

// A logged mode against an upper-case name, letters compared without regard to case, without
// building a text.
bool same_mode(QStringView logged, QStringView upper) {
    if (logged.size() != upper.size())
        return false;
    for (qsizetype i = 0; i < logged.size(); ++i) {
        char16_t c = logged[i].unicode();
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
        if (c != upper[i].unicode())
            return false;
    }
    return true;
}

} // namespace

UtcDateTime utc_date_time(QStringView date_field, QStringView time_field) {
    const QStringView d = trim_blanks(date_field);
    const QStringView t = trim_blanks(time_field);
    if (!is_date_shape(d) || !is_time_shape(t))
        return {};
    int year = century_of(d) * 100 + two_digit_value(d.mid(0, 2));
    int month = two_digit_value(d.mid(3, 2));
    int day = two_digit_value(d.mid(6, 2));
    const int hour = two_digit_value(t.mid(0, 2));
    const int minute = two_digit_value(t.mid(3, 2));
    if (month < 1 || month > 12 || day < 1 || day > days_of_month(year, month) || hour > 23 ||
        minute > 59)
        return {};
    int minutes = hour * 60 + minute;
    if (t[5] == u'J') {
        minutes -= japan_offset_minutes;
        if (minutes < 0) {
            minutes += minutes_per_day;
            if (--day == 0) {
                if (--month == 0) {
                    month = 12;
                    --year;
                }
                day = days_of_month(year, month);
            }
        }
    }
    UtcDateTime utc;
    utc.ok = true;
    put_digits(utc.date_chars.data(), year, 4);
    put_digits(utc.date_chars.data() + 4, month, 2);
    put_digits(utc.date_chars.data() + 6, day, 2);
    put_digits(utc.time_chars.data(), minutes / 60, 2);
    put_digits(utc.time_chars.data() + 2, minutes % 60, 2);
    return utc;
}

ReadableUtc::ReadableUtc(const UtcDateTime& utc) : m_ok(utc.valid()) {
    const auto& d = utc.date_chars;
    m_date = {d[0], d[1], d[2], d[3], u'-', d[4], d[5], u'-', d[6], d[7]};
    const auto& t = utc.time_chars;
    m_time = {t[0], t[1], u':', t[2], t[3]};
}

QString UtcDateTime::readable_date() const {
    return ReadableUtc(*this).date().toString();
}

QString UtcDateTime::readable_time() const {
    return ReadableUtc(*this).time().toString();
}

QStringView adif_band(QStringView freq_field) {
    const BandSlot slot = band_slot_of(freq_field);
    if (slot < 1 || slot >= static_cast<BandSlot>(band_names.size()))
        return {};
    return band_names[static_cast<size_t>(slot)];
}

QStringView adif_freq(QStringView freq_field) {
    const QStringView f = trim_blanks(freq_field);
    const auto points = std::count(f.begin(), f.end(), u'.');
    const auto digits = std::count_if(f.begin(), f.end(), is_digit);
    if (digits == 0 || points > 1 || digits + points != f.size())
        return {};
    return f;
}

AdifMode adif_mode(QStringView mode_field) {
    const QStringView logged = trim_blanks(mode_field);
    for (const ModeMapping& m : mode_mappings)
        if (same_mode(logged, m.logged))
            return AdifMode{m.mode, m.submode};
    return {};
}

QStringView adif_state(QStringView code_field) {
    const QStringView code = trim_blanks(code_field);
    const bool city_county_or_ward = code.size() >= 4 && code.size() <= 6 && all_digits(code);
    const bool town_or_village =
        code.size() == 6 && all_digits(code.left(5)) && code[5] >= u'A' && code[5] <= u'Z';
    if (!city_county_or_ward && !town_or_village)
        return {};
    const int prefecture = two_digit_value(code);
    if (prefecture < 1 || prefecture > 47)
        return {};
    return code.left(2);
}

QStringView adif_qsl_sent(QStringView mark) {
    return trim_blanks(mark).isEmpty() ? QStringView() : QStringView(u"Y");
}

QStringView adif_qsl_rcvd(QStringView mark) {
    return trim_blanks(mark).isEmpty() ? QStringView(u"N") : QStringView(u"Y");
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
    // One pass without a branch per character: every character ORed together.
    const char16_t* chars = text.utf16();
    char16_t any = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        any |= chars[i];
    return any < 0x80;
}

QStringView export_text(QStringView text, QString& scratch) {
    if (!has_control(text))
        return trim_blanks(text);
    scratch.resize(0);
    for (QChar c : text)
        if (!is_control(c))
            scratch += c;
    return trim_blanks(scratch);
}

QString export_text(QStringView text) {
    QString scratch;
    return export_text(text, scratch).toString();
}

// A stored text as exported; a text that held control characters is kept in a buffer of its
// own, so that the views of one record stay valid together.
QStringView ExportRecord::text_of(QStringView stored) {
    if (!has_control(stored))
        return trim_blanks(stored);
    QString& scratch = m_cleaned[std::min(m_cleaned_used++, m_cleaned.size() - 1)];
    return export_text(stored, scratch);
}

// An ADIF field of type String; text beyond ASCII cannot go there and is kept in the program's
// field of the same name instead.
void ExportRecord::text(QStringView name, QStringView value) {
    if (!value.isEmpty()) {
        const bool ascii = is_ascii(value);
        add(ExportField{name, value, !ascii, false, ascii});
    }
}

// A field with an _INTL twin (NAME, QTH, COMMENT, NOTES).
void ExportRecord::intl_text(QStringView name, QStringView value) {
    if (!value.isEmpty())
        add(ExportField{name, value, false, true, is_ascii(value)});
}

void ExportRecord::app(QStringView name, QStringView value) {
    if (!value.isEmpty())
        add(ExportField{name, value, true, false, is_ascii(value)});
}

// The fields follow ADIF's own grouping: the contact, then the QSL, then the place, then the
// program's own fields with what the ADIF fields do not hold exactly as logged.
void ExportRecord::fill(const QsoRecord& record, QStringView qth, QStringView remarks1,
                        QStringView remarks2) {
    m_qso = decoded(record);
    const DecodedQso& qso = m_qso;
    m_count = 0;
    m_cleaned_used = 0;
    const QStringView call = text_of(qso.call.view());
    const QStringView portable = text_of(qso.portable.view());
    if (portable.isEmpty()) {
        text(u"CALL", call);
    } else {
        m_call.resize(0);
        m_call += call;
        m_call += portable;
        text(u"CALL", m_call);
    }

    m_utc = utc_date_time(qso.date.view(), qso.time.view());
    text(u"QSO_DATE", m_utc.date());
    text(u"TIME_ON", m_utc.time());

    text(u"BAND", adif_band(qso.freq.view()));
    const QStringView freq = adif_freq(qso.freq.view());
    text(u"FREQ", freq);

    const AdifMode mode = adif_mode(qso.mode.view());
    text(u"MODE", mode.mode);
    text(u"SUBMODE", mode.submode);

    text(u"RST_SENT", text_of(qso.his_rst.view()));
    text(u"RST_RCVD", text_of(qso.my_rst.view()));

    const QStringView sent_mark = text_of(qso.qsl_sent.view());
    const QStringView rcvd_mark = text_of(qso.qsl_rcvd.view());
    text(u"QSL_SENT", adif_qsl_sent(sent_mark));
    text(u"QSL_RCVD", adif_qsl_rcvd(rcvd_mark));
    text(u"QSL_VIA", text_of(qso.qsl_via.view()));

    const QStringView grid = text_of(qso.grid_locator.view());
    const bool gridsquare = is_gridsquare(grid);
    if (gridsquare)
        text(u"GRIDSQUARE", grid);
    intl_text(u"NAME", text_of(qso.name.view()));
    intl_text(u"QTH", text_of(qth));
    intl_text(u"COMMENT", text_of(remarks1));
    intl_text(u"NOTES", text_of(remarks2));
    const QStringView code = text_of(qso.code.view());
    text(u"STATE", adif_state(code));

    app(u"CODE", code);
    if (!gridsquare)
        app(u"GL", grid);
    if (freq.isEmpty())
        app(u"FREQ", text_of(qso.freq.view()));
    const QStringView logged_mode = text_of(qso.mode.view());
    if (logged_mode != (mode.submode.isEmpty() ? mode.mode : mode.submode))
        app(u"MODE", logged_mode);
    app(u"DATE", text_of(qso.date.view()));
    app(u"TIME", text_of(qso.time.view()));
    app(u"QSL_SENT", sent_mark);
    app(u"QSL_RCVD", rcvd_mark);
}

} // namespace ruskel
