// SPDX-License-Identifier: MIT
#include "export/export_fields.h"

#include "callsign/search_call.h"
#include "citycode/work_table.h"
#include "conditions/band_slot.h"
#include "text/text_fit.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <optional>
#include <utility>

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

// ADIF band names of the program's band slots 1..15 (1.9MHz 160m, 3.5/3.8MHz 80m, ... 430MHz
// 70cm, 1.2GHz 23cm, 2.4GHz 13cm, 5.6GHz 6cm), for a frequency text that is no frequency.
constexpr std::array<QStringView, 16> band_names{u"",     u"160m", u"80m",  u"40m", u"30m", u"20m",
                                                 u"17m",  u"15m",  u"12m",  u"10m", u"6m",  u"2m",
                                                 u"70cm", u"23cm", u"13cm", u"6cm"};

// ADIF 3.1.6, enumeration Band: every band with its lower and upper frequency in MHz.
constexpr std::array band_table{AdifBand{u"2190m", 0.1357, 0.1378},
                                AdifBand{u"630m", 0.472, 0.479},
                                AdifBand{u"560m", 0.501, 0.504},
                                AdifBand{u"160m", 1.8, 2.0},
                                AdifBand{u"80m", 3.5, 4.0},
                                AdifBand{u"60m", 5.06, 5.45},
                                AdifBand{u"40m", 7.0, 7.3},
                                AdifBand{u"30m", 10.1, 10.15},
                                AdifBand{u"20m", 14.0, 14.35},
                                AdifBand{u"17m", 18.068, 18.168},
                                AdifBand{u"15m", 21.0, 21.45},
                                AdifBand{u"12m", 24.890, 24.99},
                                AdifBand{u"10m", 28.0, 29.7},
                                AdifBand{u"8m", 40, 45},
                                AdifBand{u"6m", 50, 54},
                                AdifBand{u"5m", 54.000001, 69.9},
                                AdifBand{u"4m", 70, 71},
                                AdifBand{u"2m", 144, 148},
                                AdifBand{u"1.25m", 222, 225},
                                AdifBand{u"70cm", 420, 450},
                                AdifBand{u"33cm", 902, 928},
                                AdifBand{u"23cm", 1240, 1300},
                                AdifBand{u"13cm", 2300, 2450},
                                AdifBand{u"9cm", 3300, 3500},
                                AdifBand{u"6cm", 5650, 5925},
                                AdifBand{u"3cm", 10000, 10500},
                                AdifBand{u"1.25cm", 24000, 24250},
                                AdifBand{u"6mm", 47000, 47200},
                                AdifBand{u"4mm", 75500, 81000},
                                AdifBand{u"2.5mm", 119980, 123000},
                                AdifBand{u"2mm", 134000, 149000},
                                AdifBand{u"1mm", 241000, 250000},
                                AdifBand{u"submm", 300000, 7500000}};

// ADIF 3.1.6, enumeration Mode with its submodes (column Submodes), the modes marked
// import-only left out: each of them is also a submode and is exported as one.
constexpr std::array<QStringView, 1> cw_submodes{u"PCW"};
constexpr std::array<QStringView, 2> chip_submodes{u"CHIP64", u"CHIP128"};
constexpr std::array<QStringView, 5> digitalvoice_submodes{u"C4FM", u"DMR", u"DSTAR", u"FREEDV",
                                                           u"M17"};
constexpr std::array<QStringView, 11> domino_submodes{u"DOM-M", u"DOM4",     u"DOM5",   u"DOM8",
                                                      u"DOM11", u"DOM16",    u"DOM22",  u"DOM44",
                                                      u"DOM88", u"DOMINOEX", u"DOMINOF"};
constexpr std::array<QStringView, 4> dynamic_submodes{u"VARA HF", u"VARA SATELLITE",
                                                      u"VARA FM 1200", u"VARA FM 9600"};
constexpr std::array<QStringView, 3> fsk_submodes{u"SCAMP_FAST", u"SCAMP_SLOW", u"SCAMP_VSLOW"};
constexpr std::array<QStringView, 10> hell_submodes{u"FMHELL",  u"FSKH105", u"FSKH245", u"FSKHELL",
                                                    u"HELL80",  u"HELLX5",  u"HELLX9",  u"HFSK",
                                                    u"PSKHELL", u"SLOWHELL"};
constexpr std::array<QStringView, 2> iscat_submodes{u"ISCAT-A", u"ISCAT-B"};
constexpr std::array<QStringView, 7> jt4_submodes{u"JT4A", u"JT4B", u"JT4C", u"JT4D",
                                                  u"JT4E", u"JT4F", u"JT4G"};
constexpr std::array<QStringView, 17> jt9_submodes{
    u"JT9-1",     u"JT9-2", u"JT9-5",     u"JT9-10", u"JT9-30",    u"JT9A",
    u"JT9B",      u"JT9C",  u"JT9D",      u"JT9E",   u"JT9E FAST", u"JT9F",
    u"JT9F FAST", u"JT9G",  u"JT9G FAST", u"JT9H",   u"JT9H FAST"};
constexpr std::array<QStringView, 5> jt65_submodes{u"JT65A", u"JT65B", u"JT65B2", u"JT65C",
                                                   u"JT65C2"};
constexpr std::array<QStringView, 18> mfsk_submodes{
    u"FSQCALL", u"FST4",   u"FST4W",   u"FT4",     u"JS8",      u"JTMS",
    u"MFSK4",   u"MFSK8",  u"MFSK11",  u"MFSK16",  u"MFSK22",   u"MFSK31",
    u"MFSK32",  u"MFSK64", u"MFSK64L", u"MFSK128", u"MFSK128L", u"Q65"};
constexpr std::array<QStringView, 2> mtone_submodes{u"SCAMP_OO", u"SCAMP_OO_SLW"};
constexpr std::array<QStringView, 7> olivia_submodes{
    u"OLIVIA 4/125",  u"OLIVIA 4/250",   u"OLIVIA 8/250",  u"OLIVIA 8/500",
    u"OLIVIA 16/500", u"OLIVIA 16/1000", u"OLIVIA 32/1000"};
constexpr std::array<QStringView, 2> opera_submodes{u"OPERA-BEACON", u"OPERA-QSO"};
constexpr std::array<QStringView, 3> pac_submodes{u"PAC2", u"PAC3", u"PAC4"};
constexpr std::array<QStringView, 1> pax_submodes{u"PAX2"};
constexpr std::array<QStringView, 60> psk_submodes{
    u"8PSK125",    u"8PSK125F",   u"8PSK125FL",  u"8PSK250",   u"8PSK250F",  u"8PSK250FL",
    u"8PSK500",    u"8PSK500F",   u"8PSK1000",   u"8PSK1000F", u"8PSK1200F", u"FSK31",
    u"PSK10",      u"PSK31",      u"PSK63",      u"PSK63F",    u"PSK63RC4",  u"PSK63RC5",
    u"PSK63RC10",  u"PSK63RC20",  u"PSK63RC32",  u"PSK125",    u"PSK125C12", u"PSK125R",
    u"PSK125RC10", u"PSK125RC12", u"PSK125RC16", u"PSK125RC4", u"PSK125RC5", u"PSK250",
    u"PSK250C6",   u"PSK250R",    u"PSK250RC2",  u"PSK250RC3", u"PSK250RC5", u"PSK250RC6",
    u"PSK250RC7",  u"PSK500",     u"PSK500C2",   u"PSK500C4",  u"PSK500R",   u"PSK500RC2",
    u"PSK500RC3",  u"PSK500RC4",  u"PSK800C2",   u"PSK800RC2", u"PSK1000",   u"PSK1000C2",
    u"PSK1000R",   u"PSK1000RC2", u"PSKAM10",    u"PSKAM31",   u"PSKAM50",   u"PSKFEC31",
    u"QPSK31",     u"QPSK63",     u"QPSK125",    u"QPSK250",   u"QPSK500",   u"SIM31"};
constexpr std::array<QStringView, 5> qra64_submodes{u"QRA64A", u"QRA64B", u"QRA64C", u"QRA64D",
                                                    u"QRA64E"};
constexpr std::array<QStringView, 3> ros_submodes{u"ROS-EME", u"ROS-HF", u"ROS-MF"};
constexpr std::array<QStringView, 1> rtty_submodes{u"ASCI"};
constexpr std::array<QStringView, 2> ssb_submodes{u"LSB", u"USB"};
constexpr std::array<QStringView, 11> thor_submodes{
    u"THOR-M", u"THOR4",    u"THOR5",    u"THOR8",    u"THOR11", u"THOR16",
    u"THOR22", u"THOR25X4", u"THOR50X1", u"THOR50X2", u"THOR100"};
constexpr std::array<QStringView, 7> thrb_submodes{u"THRBX",  u"THRBX1", u"THRBX2", u"THRBX4",
                                                   u"THROB1", u"THROB2", u"THROB4"};
constexpr std::array<QStringView, 4> tor_submodes{u"AMTORFEC", u"GTOR", u"NAVTEX", u"SITORB"};

constexpr std::array mode_families{AdifModeFamily{u"AM", {}},
                                   AdifModeFamily{u"ARDOP", {}},
                                   AdifModeFamily{u"ATV", {}},
                                   AdifModeFamily{u"CHIP", chip_submodes},
                                   AdifModeFamily{u"CLO", {}},
                                   AdifModeFamily{u"CONTESTI", {}},
                                   AdifModeFamily{u"CW", cw_submodes},
                                   AdifModeFamily{u"DIGITALVOICE", digitalvoice_submodes},
                                   AdifModeFamily{u"DOMINO", domino_submodes},
                                   AdifModeFamily{u"DYNAMIC", dynamic_submodes},
                                   AdifModeFamily{u"FAX", {}},
                                   AdifModeFamily{u"FM", {}},
                                   AdifModeFamily{u"FSK441", {}},
                                   AdifModeFamily{u"FSK", fsk_submodes},
                                   AdifModeFamily{u"FT8", {}},
                                   AdifModeFamily{u"HELL", hell_submodes},
                                   AdifModeFamily{u"ISCAT", iscat_submodes},
                                   AdifModeFamily{u"JT4", jt4_submodes},
                                   AdifModeFamily{u"JT6M", {}},
                                   AdifModeFamily{u"JT9", jt9_submodes},
                                   AdifModeFamily{u"JT44", {}},
                                   AdifModeFamily{u"JT65", jt65_submodes},
                                   AdifModeFamily{u"MFSK", mfsk_submodes},
                                   AdifModeFamily{u"MSK144", {}},
                                   AdifModeFamily{u"MTONE", mtone_submodes},
                                   AdifModeFamily{u"MT63", {}},
                                   AdifModeFamily{u"OLIVIA", olivia_submodes},
                                   AdifModeFamily{u"OPERA", opera_submodes},
                                   AdifModeFamily{u"PAC", pac_submodes},
                                   AdifModeFamily{u"PAX", pax_submodes},
                                   AdifModeFamily{u"PKT", {}},
                                   AdifModeFamily{u"PSK", psk_submodes},
                                   AdifModeFamily{u"PSK2K", {}},
                                   AdifModeFamily{u"Q15", {}},
                                   AdifModeFamily{u"QRA64", qra64_submodes},
                                   AdifModeFamily{u"ROS", ros_submodes},
                                   AdifModeFamily{u"RTTY", rtty_submodes},
                                   AdifModeFamily{u"RTTYM", {}},
                                   AdifModeFamily{u"SSB", ssb_submodes},
                                   AdifModeFamily{u"SSTV", {}},
                                   AdifModeFamily{u"T10", {}},
                                   AdifModeFamily{u"THOR", thor_submodes},
                                   AdifModeFamily{u"THRB", thrb_submodes},
                                   AdifModeFamily{u"TOR", tor_submodes},
                                   AdifModeFamily{u"V4", {}},
                                   AdifModeFamily{u"VOI", {}},
                                   AdifModeFamily{u"WINMOR", {}},
                                   AdifModeFamily{u"WSPR", {}}};

struct ShortMode {
    QStringView logged; // upper case
    AdifMode adif;
};

// Short forms in use that are not what the three characters leave of one ADIF name: DV is the
// D-STAR mode of the radios; JT6 is left of JT6M and of JT65 alike and taken for JT6M; RTY
// and RTT are RTTY (RTT is also left of RTTYM).
constexpr std::array short_modes{ShortMode{u"DV", {u"DIGITALVOICE", u"DSTAR"}},
                                 ShortMode{u"JT6", {u"JT6M", {}}}, ShortMode{u"RTY", {u"RTTY", {}}},
                                 ShortMode{u"RTT", {u"RTTY", {}}}};

// The width of the mode field: a logged mode this long may be an ADIF name cut short.
constexpr qsizetype mode_field_width = 3;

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

std::span<const AdifBand> adif_bands() {
    return band_table;
}

QStringView adif_band_of_mhz(double mhz) {
    for (const AdifBand& band : band_table)
        if (mhz >= band.lower && mhz <= band.upper)
            return band.name;
    return {};
}

namespace {

// The leading decimal number of a text (digits with at most one point, one digit at least),
// as a view of it, and what follows it.
struct Decimal {
    QStringView text;             // the number as written; empty when the text has none
    QStringView rest;             // what follows it
    qsizetype integer_digits = 0; // digits before the point
    bool point = false;           // written with a decimal point
};

Decimal leading_decimal(QStringView text) {
    Decimal number;
    qsizetype i = 0;
    qsizetype digits = 0;
    for (; i < text.size(); ++i) {
        if (is_digit(text[i])) {
            ++digits;
            if (!number.point)
                ++number.integer_digits;
        } else if (text[i] == u'.' && !number.point) {
            number.point = true;
        } else {
            break;
        }
    }
    if (digits > 0) {
        number.text = text.left(i);
        number.rest = text.mid(i);
    }
    return number;
}

// The power of ten a unit after the number stands for (MHz 0, GHz 3, kHz -3); nothing for a
// text that is no such unit.
std::optional<int> unit_exponent(QStringView unit) {
    struct Unit {
        QStringView name;
        int exponent;
    };
    static constexpr std::array units{Unit{u"G", 3},   Unit{u"GHZ", 3}, Unit{u"M", 0},
                                      Unit{u"MHZ", 0}, Unit{u"K", -3},  Unit{u"KHZ", -3}};
    for (const Unit& u : units)
        if (unit.compare(u.name, Qt::CaseInsensitive) == 0)
            return u.exponent;
    return std::nullopt;
}

// The number times ten to the exponent, in plain decimal into out: no leading zeros before the
// units digit, no trailing zeros after the point, no point without a fraction.
void shifted_decimal(const Decimal& number, int exponent, QString& out) {
    QString digits;
    for (QChar c : number.text)
        if (c != u'.')
            digits += c;
    qsizetype point = number.integer_digits + exponent;
    while (point > digits.size())
        digits += u'0';
    while (point < 1) {
        digits.prepend(u'0');
        ++point;
    }
    QStringView integer = QStringView(digits).left(point);
    QStringView fraction = QStringView(digits).mid(point);
    while (integer.size() > 1 && integer.front() == u'0')
        integer = integer.mid(1);
    while (!fraction.isEmpty() && fraction.back() == u'0')
        fraction.chop(1);
    out.resize(0);
    out += integer;
    if (!fraction.isEmpty()) {
        out += u'.';
        out += fraction;
    }
}

// The value of a plain decimal number (digits with at most one point), as the C library reads
// it. Up to 15 digits the number is its digits as an integer over a power of ten, both held
// exactly in a double, whose quotient is the correctly rounded value: the same double as the
// slower general reading gives, which reads the longer ones.
double decimal_value(QStringView number) {
    int64_t digits = 0;
    int count = 0;
    int fraction = 0;
    bool point = false;
    for (QChar c : number) {
        if (c == u'.') {
            point = true;
            continue;
        }
        digits = digits * 10 + (c.unicode() - u'0');
        ++count;
        fraction += point ? 1 : 0;
    }
    if (count > 15)
        return number.toDouble();
    static constexpr std::array<double, 16> powers{1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    return static_cast<double>(digits) / powers[static_cast<size_t>(fraction)];
}

QStringView slot_band(QStringView freq_text) {
    const BandSlot slot = band_slot_of(freq_text);
    if (slot < 1 || slot >= static_cast<BandSlot>(band_names.size()))
        return {};
    return band_names[static_cast<size_t>(slot)];
}

// FREQ into freq (emptied when there is none) and the band; freq is reused from contact to
// contact, so that a plain number costs no allocation once it has room.
QStringView frequency_into(QStringView freq_field, QString& freq) {
    freq.resize(0);
    const Decimal number = leading_decimal(trim_blanks(freq_field));
    if (number.text.isEmpty())
        return slot_band(freq_field);
    const QStringView unit = trim_blanks(number.rest);
    const std::optional<int> exponent =
        unit.isEmpty() ? std::optional<int>(0) : unit_exponent(unit);
    if (!exponent)
        return slot_band(freq_field);
    QStringView mhz = number.text;
    if (!unit.isEmpty()) {
        shifted_decimal(number, *exponent, freq);
        mhz = freq;
    }
    const QStringView band = adif_band_of_mhz(decimal_value(mhz));
    // A whole number without its unit is a band as typed, not a frequency.
    const bool frequency = !band.isEmpty() && (!unit.isEmpty() || number.point);
    if (frequency) {
        if (unit.isEmpty())
            freq += mhz;
        return band;
    }
    const QStringView fallback =
        band.isEmpty() ? slot_band(unit.isEmpty() ? freq_field : mhz) : band;
    freq.resize(0);
    return fallback;
}

} // namespace

AdifFrequency adif_frequency(QStringView freq_field) {
    AdifFrequency result;
    result.band = frequency_into(freq_field, result.freq);
    return result;
}

QStringView adif_band(QStringView freq_field) {
    return adif_frequency(freq_field).band;
}

QString adif_freq(QStringView freq_field) {
    return adif_frequency(freq_field).freq;
}

std::span<const AdifModeFamily> adif_mode_families() {
    return mode_families;
}

namespace {

// Whether an upper-case name begins with the logged mode, letters compared without regard to
// case.
bool mode_begins(QStringView upper_name, QStringView logged) {
    return upper_name.size() >= logged.size() && same_mode(logged, upper_name.left(logged.size()));
}

// The mode whose names alone begin with a logged mode that fills the field; empty when none
// does or names of two modes do.
AdifMode cut_mode(QStringView logged) {
    const AdifModeFamily* found = nullptr;
    QStringView only_submode;
    int names = 0;
    for (const AdifModeFamily& family : mode_families) {
        const auto note = [&](QStringView name, bool submode) {
            if (!mode_begins(name, logged))
                return true;
            if (found && found != &family)
                return false;
            found = &family;
            only_submode = ++names == 1 && submode ? name : QStringView();
            return true;
        };
        if (!note(family.mode, false))
            return {};
        for (QStringView submode : family.submodes)
            if (!note(submode, true))
                return {};
    }
    if (!found)
        return {};
    return {found->mode, names == 1 ? only_submode : QStringView()};
}

} // namespace

namespace {

// Every name of the table and every short form, upper case, with what it maps to: one look-up
// per contact instead of a pass over some 240 names.
const QHash<QStringView, AdifMode>& mode_names() {
    static const QHash<QStringView, AdifMode> names = [] {
        QHash<QStringView, AdifMode> table;
        for (const AdifModeFamily& family : mode_families) {
            table.insert(family.mode, {family.mode, {}});
            for (QStringView submode : family.submodes)
                table.insert(submode, {family.mode, submode});
        }
        for (const ShortMode& m : short_modes)
            table.insert(m.logged, m.adif);
        return table;
    }();
    return names;
}

} // namespace

AdifMode adif_mode(QStringView mode_field) {
    const QStringView logged = trim_blanks(mode_field);
    if (logged.isEmpty())
        return {};
    // The upper-case form of a logged mode; a longer text than any name is no name.
    std::array<char16_t, 16> upper{};
    if (logged.size() > static_cast<qsizetype>(upper.size()))
        return {};
    for (qsizetype i = 0; i < logged.size(); ++i) {
        char16_t c = logged[i].unicode();
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
        upper[static_cast<size_t>(i)] = c;
    }
    const QStringView key(upper.data(), logged.size());
    const auto found = mode_names().constFind(key);
    if (found != mode_names().constEnd())
        return *found;
    return logged.size() == mode_field_width ? cut_mode(logged) : AdifMode{};
}

namespace {

// The county, with its towns and villages, of the Ogasawara Islands: JD1, a DXCC entity of its
// own (in the lists of city, county and ward codes, Ogasawara's own code is 48).
constexpr QStringView ogasawara_county = u"10007";
constexpr QStringView japan_dxcc = u"339";

// The code, blanks removed, when it is shaped like a city, county, ward, town or village code of
// prefecture 01..47 with its prefecture number; nothing otherwise.
std::optional<int16_t> prefecture_of_code(QStringView code) {
    const bool city_county_or_ward = code.size() >= 4 && code.size() <= 6 && all_digits(code);
    const bool town_or_village =
        code.size() == 6 && all_digits(code.left(5)) && code[5] >= u'A' && code[5] <= u'Z';
    if (!city_county_or_ward && !town_or_village)
        return std::nullopt;
    const int prefecture = two_digit_value(code);
    if (prefecture < 1 || prefecture > 47)
        return std::nullopt;
    return static_cast<int16_t>(prefecture);
}

// CNTY of a code the master holds: the code itself, or for a town or village the county that
// holds it, as the work table rolls it up.
QStringView secondary_subdivision(QStringView code, const MasterCodes& codes) {
    const int16_t code_class = code_class_of(code);
    if (code_class < 1 || !codes.holds(code_class, code))
        return {};
    if (code_class != 4)
        return code;
    const QStringView county = code.left(5);
    return codes.holds(2, county) ? county : QStringView();
}

} // namespace

MasterCodes::MasterCodes(const MasterTable& master) {
    // Every code of a list lies in its own prefecture's part of the list, so that holding it
    // is what the walk through that part finds.
    std::array<std::pair<size_t, size_t>, 4> spans{};
    for (int g = 1; g <= 4; ++g) {
        const OneBased<int16_t>& list = master.kind_list(g);
        const int32_t count = std::min<int32_t>(master.kind_count(g), list.size());
        spans[static_cast<size_t>(g - 1)].first = m_texts.size();
        for (int32_t pos = 1; pos <= count; ++pos) {
            const int32_t m = list[pos];
            if (m >= 1 && m <= master.city_code.size())
                m_texts.push_back(trim_blanks(master.city_code.view(m)).toString().toUpper());
        }
        spans[static_cast<size_t>(g - 1)].second = m_texts.size();
    }
    for (size_t g = 0; g < 4; ++g)
        for (size_t i = spans[g].first; i < spans[g].second; ++i)
            m_lists[g].insert(m_texts[i]);
}

bool MasterCodes::holds(int g, QStringView code) const {
    return g >= 1 && g <= 4 && m_lists[static_cast<size_t>(g - 1)].contains(code);
}

AdifPlace adif_place(QStringView code_field, const MasterCodes* codes) {
    const QStringView code = trim_blanks(code_field);
    const std::optional<int16_t> prefecture = prefecture_of_code(code);
    if (!prefecture || code.startsWith(ogasawara_county))
        return {};
    AdifPlace place{code.left(2), {}, japan_dxcc};
    if (codes)
        place.cnty = secondary_subdivision(code, *codes);
    return place;
}

QStringView adif_state(QStringView code_field) {
    return adif_place(code_field, nullptr).state;
}

QStringView adif_qsl_sent_via(QStringView mark) {
    const QStringView m = trim_blanks(mark);
    if (m.size() != 1)
        return {};
    switch (m[0].toUpper().unicode()) {
    case u'J':
        return u"B";
    case u'D':
        return u"D";
    case u'E':
        return u"E";
    default:
        return {};
    }
}

namespace {

// Full-width ASCII (U+FF01..U+FF5E) to ASCII; a text without it is left untouched, so that it
// is not detached.
void narrow_in_place(QString& text) {
    const QStringView chars = text;
    bool wide = false;
    for (QChar c : chars)
        wide |= c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E;
    if (!wide)
        return;
    for (QChar& c : text)
        if (c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E)
            c = QChar(static_cast<char16_t>(c.unicode() - 0xFEE0));
}

} // namespace

QString narrowed_call(QStringView call) {
    QString narrow = call.toString();
    narrow_in_place(narrow);
    return narrow;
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

ExportRecord::ExportRecord(const MasterTable* master, ExportStation station)
    : m_codes(master ? std::make_unique<const MasterCodes>(*master) : nullptr),
      m_station(std::move(station)) {}

void fill_record(ExportRecord& record, const ExportContacts& contacts, int32_t k) {
    record.fill(contacts.table[k], contacts.qth(k), contacts.remarks1(k), contacts.remarks2(k));
    if (record.call_kept_aside() && contacts.call_not_ascii)
        for (const ExportField& field : record.fields())
            if (field.app && field.name == u"CALL")
                contacts.call_not_ascii(k, field.value);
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
void ExportRecord::text(FieldName name, QStringView value) {
    if (!value.isEmpty()) {
        const bool ascii = is_ascii(value);
        add(ExportField{name.view, value, !ascii, false, ascii});
    }
}

// A field with an _INTL twin (NAME, QTH, COMMENT, NOTES).
void ExportRecord::intl_text(FieldName name, QStringView value) {
    if (!value.isEmpty())
        add(ExportField{name.view, value, false, true, is_ascii(value)});
}

void ExportRecord::app(FieldName name, QStringView value) {
    if (!value.isEmpty())
        add(ExportField{name.view, value, true, false, is_ascii(value)});
}

// The fields follow ADIF's own grouping: the contact, then the QSL, then the place, then the
// program's own fields with what the ADIF fields do not hold exactly as logged.
void ExportRecord::fill(const QsoRecord& record, QStringView qth, QStringView remarks1,
                        QStringView remarks2) {
    m_qso = decoded(record);
    const DecodedQso& qso = m_qso;
    m_count = 0;
    m_cleaned_used = 0;
    fill_call(text_of(qso.call.view()), text_of(qso.portable.view()));

    m_utc = utc_date_time(qso.date.view(), qso.time.view());
    text(u"QSO_DATE", m_utc.date());
    text(u"TIME_ON", m_utc.time());

    const QStringView band = frequency_into(qso.freq.view(), m_freq);
    const QStringView freq = m_freq;
    text(u"BAND", band);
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
    const QStringView route_mark = text_of(qso.qsl_via.view());
    const QStringView sent_via = adif_qsl_sent_via(route_mark);
    text(u"QSL_SENT_VIA", sent_via);

    const QStringView grid = text_of(qso.grid_locator.view());
    const bool gridsquare = is_gridsquare(grid);
    if (gridsquare)
        text(u"GRIDSQUARE", grid);
    intl_text(u"NAME", text_of(qso.name.view()));
    intl_text(u"QTH", text_of(qth));
    intl_text(u"COMMENT", text_of(remarks1));
    intl_text(u"NOTES", text_of(remarks2));
    const QStringView code = text_of(qso.code.view());
    const AdifPlace place = adif_place(code, m_codes.get());
    text(u"STATE", place.state);
    text(u"CNTY", place.cnty);
    text(u"DXCC", place.dxcc);
    text(u"STATION_CALLSIGN", m_station.station_call);
    text(u"OPERATOR", m_station.operator_call);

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
    if (sent_via.isEmpty())
        app(u"QSL_VIA", route_mark);
}

// CALL: the call and its portable suffix, full-width letters and digits narrowed; a call that
// is no ASCII text even then goes to the program's own field.
void ExportRecord::fill_call(QStringView call, QStringView portable) {
    m_call.resize(0); // the text keeps its room from contact to contact
    m_call += call;
    m_call += portable;
    narrow_in_place(m_call);
    m_call_aside = !m_call.isEmpty() && !is_ascii(m_call);
    if (m_call_aside) {
        m_call = call.toString();
        m_call += portable;
        app(u"CALL", m_call);
    } else {
        text(u"CALL", m_call);
    }
}

} // namespace ruskel
