// SPDX-License-Identifier: MIT
// The mappings of the export: UTC date and time, band, mode, QSL marks, subdivision, and the
// fields one contact becomes.
#include "export/export_fields.h"
#include "fixture/hamlog_fixture.h"
#include "query/query_load.h"
#include "support/temp_folder.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace ruskel;

namespace {

// The last character of the time is the zone mark: J takes nine hours off, U leaves the time
// alone. So 08:59J on 15 June 2002 becomes 23:59 on the 14th, while 09:00J is midnight of the same
// day. The date has to move together with the time, across month, year and leap day.
TEST(ExportUtcDateTime, JapanTimeMovesNineHoursBackAndUtcStays) {
    struct Case {
        QString date;
        QString time;
        QString utc_date; // empty: no date and time in the export
        QString utc_time;
    };
    const std::vector<Case> cases{
        {u"02-06-15"_s, u"14:05J"_s, u"20020615"_s, u"0505"_s},
        {u"02-06-15"_s, u"09:00J"_s, u"20020615"_s, u"0000"_s},
        {u"02-06-15"_s, u"08:59J"_s, u"20020614"_s, u"2359"_s},
        {u"02-06-15"_s, u"00:00J"_s, u"20020614"_s, u"1500"_s},
        {u"00-01-01"_s, u"05:30J"_s, u"19991231"_s, u"2030"_s}, // across the year end
        {u"04-03-01"_s, u"03:00J"_s, u"20040229"_s, u"1800"_s}, // into a 29 February
        {u"00-03-01"_s, u"03:00J"_s, u"20000229"_s, u"1800"_s},
        {u"01-03-01"_s, u"03:00J"_s, u"20010228"_s, u"1800"_s},
        {u"02-06-15"_s, u"08:59U"_s, u"20020615"_s, u"0859"_s}, // UTC is kept as logged
        {u"02-06-15"_s, u"23:59U"_s, u"20020615"_s, u"2359"_s},
        {u"39-01-01"_s, u"12:00U"_s, u"20390101"_s, u"1200"_s}, // century: 39 is 2039
        {u"40-01-01"_s, u"12:00U"_s, u"19400101"_s, u"1200"_s}, // 40 is 1940
        {u"40-01-01"_s, u"08:00J"_s, u"19391231"_s, u"2300"_s},
        {u"99-12-31"_s, u"12:00U"_s, u"19991231"_s, u"1200"_s},
        {u"02-13-01"_s, u"12:00U"_s, {}, {}}, // no month 13
        {u"03-02-29"_s, u"12:00U"_s, {}, {}}, // no 29 February in 2003
        {u"02-06-15"_s, u"24:00U"_s, {}, {}},
        {u"02-06-15"_s, u"12:60J"_s, {}, {}},
        {u"02-06-15"_s, u"12:00 "_s, {}, {}}, // no zone mark
        {u"        "_s, u"12:00U"_s, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.date + u' ' + c.time).toStdString());
        const UtcDateTime utc = utc_date_time(c.date, c.time);
        EXPECT_EQ(utc.date().toString(), c.utc_date);
        EXPECT_EQ(utc.time().toString(), c.utc_time);
        // Date and time are given together or not at all: a wrong month, hour, minute or zone mark
        // empties both, even when the other half could be read.
        EXPECT_EQ(utc.valid(), !c.utc_date.isEmpty());
    }
}

// The stored text is padded with blanks to seven characters, and the band must be found in spite
// of them. A text that matches no band, such as 135 or only blanks, gives an empty name.
TEST(ExportBand, EachBandOfTheProgramGetsItsAdifBandName) {
    struct Case {
        QString freq; // as stored, 7 characters
        QString band;
    };
    const std::vector<Case> cases{
        {u"1.910  "_s, u"160m"_s}, {u"3.525  "_s, u"80m"_s},  {u"7.050  "_s, u"40m"_s},
        {u"10.120 "_s, u"30m"_s},  {u"14.195 "_s, u"20m"_s},  {u"18.100 "_s, u"17m"_s},
        {u"21.200 "_s, u"15m"_s},  {u"24.940 "_s, u"12m"_s},  {u"28.500 "_s, u"10m"_s},
        {u"50.200 "_s, u"6m"_s},   {u"144.52 "_s, u"2m"_s},   {u"435.00 "_s, u"70cm"_s},
        {u"1294.0 "_s, u"23cm"_s}, {u"2400.1 "_s, u"13cm"_s}, {u"5760.1 "_s, u"6cm"_s},
        {u"7      "_s, u"40m"_s}, // the band as typed
        {u"135    "_s, QString()}, {u"       "_s, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.freq.toStdString());
        EXPECT_EQ(adif_band(c.freq).toString(), c.band);
    }
}

// ADIF 3.1.6, enumeration Band, as its table lists it: band, lower and upper frequency in MHz.
constexpr const char16_t* adif_band_enumeration =
    u"2190m .1357 .1378|630m .472 .479|560m .501 .504|160m 1.8 2.0|80m 3.5 4.0|60m 5.06 5.45|"
    u"40m 7.0 7.3|30m 10.1 10.15|20m 14.0 14.35|17m 18.068 18.168|15m 21.0 21.45|"
    u"12m 24.890 24.99|10m 28.0 29.7|8m 40 45|6m 50 54|5m 54.000001 69.9|4m 70 71|2m 144 148|"
    u"1.25m 222 225|70cm 420 450|33cm 902 928|23cm 1240 1300|13cm 2300 2450|9cm 3300 3500|"
    u"6cm 5650 5925|3cm 10000 10500|1.25cm 24000 24250|6mm 47000 47200|4mm 75500 81000|"
    u"2.5mm 119980 123000|2mm 134000 149000|1mm 241000 250000|submm 300000 7500000";

// A frequency text with a decimal point, so that it is read as a measured frequency.
QString with_point(const QString& mhz) {
    // Several edges in the table are whole numbers. Left as 144, the edge would be taken for a
    // band as typed and get no FREQ; as 144.0 it is a frequency.
    return mhz.contains(u'.') ? mhz : mhz + u".0"_s;
}

// Checks each band of the table at five points: both edges, the middle, and a step beyond either
// edge. The table is written out here apart from the program's own, so an error in one shows up
// against the other.
TEST(ExportBand, FreqAndBandFollowTheEdgesOfEveryAdifBand) {
    const QStringList bands = QString::fromUtf16(adif_band_enumeration).split(u'|');
    // Stops here if the table does not split into 33 entries, since the loop reads three parts of
    // each without checking that they are there.
    ASSERT_EQ(bands.size(), 33);
    for (const QString& line : bands) {
        const QStringList parts = line.split(u' ');
        SCOPED_TRACE(line.toStdString());
        const QString& band = parts[0];
        const double lower = parts[1].toDouble();
        const double upper = parts[2].toDouble();
        // Both edges belong to the band, the upper one included: 7.3 is still 40m. The text must
        // also come back as FREQ unchanged.
        for (const QString& edge : {parts[1], parts[2]}) {
            const AdifFrequency at_edge = adif_frequency(with_point(edge));
            EXPECT_EQ(at_edge.band.toString(), band) << edge.toStdString();
            EXPECT_EQ(at_edge.freq, with_point(edge));
        }
        const QString inside = QString::number((lower + upper) / 2, 'f', 7);
        EXPECT_EQ(adif_band_of_mhz(inside.toDouble()).toString(), band);
        // Just outside the edges lies another band or none: no FREQ beside this band.
        for (const double outside : {lower - 1e-7, upper + 1e-7}) {
            // The step of 1e-7 must be finer than the narrowest gap: 6m ends at 54 and 5m starts
            // at 54.000001, so 54.0000001 lies between them on no band. Eight decimals keep the
            // step in the text; with six, 1.7999999 would be rounded back to the edge 1.800000.
            const QString text = QString::number(outside, 'f', 8);
            EXPECT_NE(adif_band_of_mhz(outside).toString(), band) << text.toStdString();
            const AdifFrequency beyond = adif_frequency(text);
            EXPECT_TRUE(beyond.freq.isEmpty() || beyond.band != band) << text.toStdString();
            // A frequency beyond this band may lie on a neighbouring one. If it is given a FREQ,
            // the BAND beside it must be the one that holds that number.
            if (!beyond.freq.isEmpty()) {
                EXPECT_EQ(adif_band_of_mhz(beyond.freq.toDouble()), beyond.band);
            }
        }
    }
    // The loop only meets bands of the table above; the count also catches an extra band in the
    // program's own list.
    EXPECT_EQ(adif_bands().size(), 33u);
}

// Covers what an operator may have typed in the field. BAND can be given without FREQ, because the
// band is still known when the number is missing, malformed or outside the ADIF limits.
TEST(ExportBand, LoggedFrequencyTextsGiveAFreqOnTheirBandOrNone) {
    struct Case {
        QString logged;
        QString freq; // empty: no FREQ, the text goes to APP_RUSKEL_FREQ
        QString band;
    };
    // A unit scales the number to MHz: 10.24GHz gives 10240 and 135.7k gives 0.1357. A number
    // without a unit keeps its spelling, so 7.05000 keeps its zeros, while 7050k is written anew
    // as 7.05. The text 1.2g means 1200 MHz, below the 1240 where 23cm starts, so it gets the band
    // but no FREQ.
    const std::vector<Case> cases{
        {u"10250.0"_s, u"10250.0"_s, u"3cm"_s},
        {u"24048.0"_s, u"24048.0"_s, u"1.25cm"_s},
        {u"5.3515 "_s, u"5.3515"_s, u"60m"_s},
        {u"0.1375 "_s, u"0.1375"_s, u"2190m"_s},
        {u"0.475  "_s, u"0.475"_s, u"630m"_s},
        {u"7.05000"_s, u"7.05000"_s, u"40m"_s},
        {u"10G    "_s, u"10000"_s, u"3cm"_s},
        {u"10.24GHz"_s, u"10240"_s, u"3cm"_s},
        {u"430M   "_s, u"430"_s, u"70cm"_s},
        {u"7050k  "_s, u"7.05"_s, u"40m"_s},
        {u"7050 kHz"_s, u"7.05"_s, u"40m"_s},
        {u"1.2g   "_s, {}, u"23cm"_s},
        {u"135.7k "_s, u"0.1357"_s, u"2190m"_s},
        {u"7MHz   "_s, u"7"_s, u"40m"_s},
        // A whole number without a unit is a band as typed: the ADIF band that holds it, else
        // the program's band.
        {u"7      "_s, {}, u"40m"_s},
        {u"1200   "_s, {}, u"23cm"_s},
        {u"5600   "_s, {}, u"6cm"_s},
        {u"10     "_s, {}, u"30m"_s},
        {u"18     "_s, {}, u"17m"_s},
        {u"24     "_s, {}, u"12m"_s},
        {u"144    "_s, {}, u"2m"_s},
        // A number on no ADIF band: no FREQ; the program's band where it has one.
        {u"1200.0 "_s, {}, u"23cm"_s},
        {u"5600.0 "_s, {}, u"6cm"_s},
        {u"10.000 "_s, {}, u"30m"_s},
        {u"2.5    "_s, {}, QString()},
        // No number.
        // No number: the program's band where it has one.
        {u"7.0.5  "_s, {}, u"40m"_s},
        {u"7 MHz x"_s, {}, QString()},
        {u"10Q    "_s, {}, u"30m"_s},
        {u".      "_s, {}, QString()},
        {u"       "_s, {}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged.toStdString());
        const AdifFrequency f = adif_frequency(c.logged);
        EXPECT_EQ(f.freq, c.freq);
        EXPECT_EQ(f.band.toString(), c.band);
        // Checked only when there is a FREQ, since a band given alone may be the program's own
        // choice, as 30m for 10.000 is, and no ADIF band need hold the number.
        if (!f.freq.isEmpty()) { // FREQ and BAND never disagree
            EXPECT_EQ(adif_band_of_mhz(f.freq.toDouble()), f.band);
        }
    }
}

// The unit decides between two similar texts: 7MHz is a frequency and gives 7, while a bare 7
// names the band and gives nothing. The padding is dropped, and a point without digits is no
// number.
TEST(ExportFreq, OnlyANumberOnABandIsAnAdifFrequency) {
    EXPECT_EQ(adif_freq(u"7.05000"), u"7.05000"_s);
    EXPECT_EQ(adif_freq(u"144.200"), u"144.200"_s);
    EXPECT_EQ(adif_freq(u"7      "), QString()); // the band, not a frequency
    EXPECT_EQ(adif_freq(u"7.0.5  "), QString());
    EXPECT_EQ(adif_freq(u"7MHz   "), u"7"_s);
    EXPECT_EQ(adif_freq(u".      "), QString());
    EXPECT_EQ(adif_freq(u"       "), QString());
}

// The logged field has room for three characters, so longer names arrive cut short or as the
// operator's own abbreviation. Case does not matter. A submode comes back together with its parent
// mode, and a text that cannot be placed leaves both empty.
TEST(ExportMode, LoggedModesMapToAdifModesAndSubmodes) {
    struct Case {
        QString logged; // the 3-character field
        QString mode;
        QString submode;
    };
    // A name cut short is completed only as far as it is clear. NAV can only be NAVTEX, so it
    // gives TOR with that submode. HEL fits a mode and several of its submodes, so it gives the
    // mode alone. SCA fits submodes under two different parents, so it gives nothing.
    const std::vector<Case> cases{
        {u"CW "_s, u"CW"_s, {}},
        {u"cw "_s, u"CW"_s, {}},
        {u"SSB"_s, u"SSB"_s, {}},
        {u"USB"_s, u"SSB"_s, u"USB"_s},
        {u"LSB"_s, u"SSB"_s, u"LSB"_s},
        {u"FM "_s, u"FM"_s, {}},
        {u"AM "_s, u"AM"_s, {}},
        {u"RTY"_s, u"RTTY"_s, {}},
        {u"RTT"_s, u"RTTY"_s, {}},
        {u"FT8"_s, u"FT8"_s, {}},
        {u"FT4"_s, u"MFSK"_s, u"FT4"_s},
        {u"ft4"_s, u"MFSK"_s, u"FT4"_s},
        {u"Q65"_s, u"MFSK"_s, u"Q65"_s},
        {u"DMR"_s, u"DIGITALVOICE"_s, u"DMR"_s},
        {u"SST"_s, u"SSTV"_s, {}},
        {u"DV "_s, u"DIGITALVOICE"_s, u"DSTAR"_s},
        {u"C4F"_s, u"DIGITALVOICE"_s, u"C4FM"_s},
        {u"FSK"_s, u"FSK"_s, {}},
        {u"JT6"_s, u"JT6M"_s, {}},
        {u"MSK"_s, u"MSK144"_s, {}},
        {u"HEL"_s, u"HELL"_s, {}},   // HELL and its submodes HELL80, HELLX5, HELLX9
        {u"OLI"_s, u"OLIVIA"_s, {}}, // all seven OLIVIA submodes
        {u"DST"_s, u"DIGITALVOICE"_s, u"DSTAR"_s},
        {u"NAV"_s, u"TOR"_s, u"NAVTEX"_s},
        {u"WSP"_s, u"WSPR"_s, {}},
        {u"SCA"_s, {}, {}}, // SCAMP submodes under FSK and under MTONE
        {u"PS"_s, {}, {}},  // two characters are no name cut short
        {u"XYZ"_s, {}, {}},
        {u"   "_s, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged.toStdString());
        const AdifMode mode = adif_mode(c.logged);
        EXPECT_EQ(mode.mode.toString(), c.mode);
        EXPECT_EQ(mode.submode.toString(), c.submode);
    }
}

// ADIF 3.1.6, enumeration Mode as its table lists it: each mode that is not import-only, a
// colon, and its column Submodes.
constexpr const char16_t* adif_mode_enumeration =
    u"AM:|ARDOP:|ATV:|CHIP:CHIP64,CHIP128|CLO:|CONTESTI:|CW:PCW|"
    u"DIGITALVOICE:C4FM,DMR,DSTAR,FREEDV,M17|"
    u"DOMINO:DOM-M,DOM4,DOM5,DOM8,DOM11,DOM16,DOM22,DOM44,DOM88,DOMINOEX,DOMINOF|"
    u"DYNAMIC:VARA HF,VARA SATELLITE,VARA FM 1200,VARA FM 9600|FAX:|FM:|FSK441:|"
    u"FSK:SCAMP_FAST,SCAMP_SLOW,SCAMP_VSLOW|FT8:|"
    u"HELL:FMHELL,FSKH105,FSKH245,FSKHELL,HELL80,HELLX5,HELLX9,HFSK,PSKHELL,SLOWHELL|"
    u"ISCAT:ISCAT-A,ISCAT-B|JT4:JT4A,JT4B,JT4C,JT4D,JT4E,JT4F,JT4G|JT6M:|"
    u"JT9:JT9-1,JT9-2,JT9-5,JT9-10,JT9-30,JT9A,JT9B,JT9C,JT9D,JT9E,JT9E FAST,JT9F,JT9F FAST,"
    u"JT9G,JT9G FAST,JT9H,JT9H FAST|JT44:|JT65:JT65A,JT65B,JT65B2,JT65C,JT65C2|"
    u"MFSK:FSQCALL,FST4,FST4W,FT4,JS8,JTMS,MFSK4,MFSK8,MFSK11,MFSK16,MFSK22,MFSK31,MFSK32,"
    u"MFSK64,MFSK64L,MFSK128,MFSK128L,Q65|MSK144:|MTONE:SCAMP_OO,SCAMP_OO_SLW|MT63:|"
    u"OLIVIA:OLIVIA 4/125,OLIVIA 4/250,OLIVIA 8/250,OLIVIA 8/500,OLIVIA 16/500,"
    u"OLIVIA 16/1000,OLIVIA 32/1000|OPERA:OPERA-BEACON,OPERA-QSO|PAC:PAC2,PAC3,PAC4|PAX:PAX2|"
    u"PKT:|PSK:8PSK125,8PSK125F,8PSK125FL,8PSK250,8PSK250F,8PSK250FL,8PSK500,8PSK500F,"
    u"8PSK1000,8PSK1000F,8PSK1200F,FSK31,PSK10,PSK31,PSK63,PSK63F,PSK63RC4,PSK63RC5,"
    u"PSK63RC10,PSK63RC20,PSK63RC32,PSK125,PSK125C12,PSK125R,PSK125RC10,PSK125RC12,"
    u"PSK125RC16,PSK125RC4,PSK125RC5,PSK250,PSK250C6,PSK250R,PSK250RC2,PSK250RC3,PSK250RC5,"
    u"PSK250RC6,PSK250RC7,PSK500,PSK500C2,PSK500C4,PSK500R,PSK500RC2,PSK500RC3,PSK500RC4,"
    u"PSK800C2,PSK800RC2,PSK1000,PSK1000C2,PSK1000R,PSK1000RC2,PSKAM10,PSKAM31,PSKAM50,"
    u"PSKFEC31,QPSK31,QPSK63,QPSK125,QPSK250,QPSK500,SIM31|PSK2K:|Q15:|"
    u"QRA64:QRA64A,QRA64B,QRA64C,QRA64D,QRA64E|ROS:ROS-EME,ROS-HF,ROS-MF|RTTY:ASCI|RTTYM:|"
    u"SSB:LSB,USB|SSTV:|T10:|"
    u"THOR:THOR-M,THOR4,THOR5,THOR8,THOR11,THOR16,THOR22,THOR25X4,THOR50X1,THOR50X2,THOR100|"
    u"THRB:THRBX,THRBX1,THRBX2,THRBX4,THROB1,THROB2,THROB4|TOR:AMTORFEC,GTOR,NAVTEX,SITORB|"
    u"V4:|VOI:|WINMOR:|WSPR:";

// Looks up each name of the table in full and expects it back unchanged: a mode with no submode, a
// submode under the mode that lists it. Full names must therefore win over the completion of names
// cut short, as with JT9, which also begins its own submodes.
TEST(ExportMode, EveryAdifModeAndSubmodeMapsToItselfUnderItsParent) {
    const QStringList modes = QString::fromUtf16(adif_mode_enumeration).split(u'|');
    ASSERT_EQ(modes.size(), 48);
    // The loop below looks up only names from the table; this count also catches a mode the
    // program has beyond those 48.
    EXPECT_EQ(adif_mode_families().size(), 48u);
    size_t submodes = 0;
    for (const QString& entry : modes) {
        // The mode stands before the first colon and its submodes after it. Names may hold blanks,
        // hyphens and slashes, as VARA FM 1200 and OLIVIA 4/125 do, so only the bar, the colon and
        // the comma separate.
        const QString mode = entry.section(u':', 0, 0);
        SCOPED_TRACE(mode.toStdString());
        const AdifMode as_mode = adif_mode(mode);
        EXPECT_EQ(as_mode.mode.toString(), mode);
        EXPECT_EQ(as_mode.submode.toString(), QString());
        EXPECT_EQ(adif_mode(mode.toLower()).mode.toString(), mode);
        const QString list = entry.section(u':', 1);
        // Splitting an empty text gives one empty part, not none, so a mode without submodes must
        // be left out here or it would be counted and looked up as a nameless submode.
        if (list.isEmpty())
            continue;
        for (const QString& submode : list.split(u',')) {
            ++submodes;
            const AdifMode as_submode = adif_mode(submode);
            EXPECT_EQ(as_submode.mode.toString(), mode) << submode.toStdString();
            EXPECT_EQ(as_submode.submode.toString(), submode);
        }
    }
    // Shows that the table was split as meant: a comma lost between two names would lower the
    // count.
    EXPECT_EQ(submodes, 193u);
    // The modes ADIF keeps for import only are exported as their submodes.
    EXPECT_EQ(adif_mode(u"PSK31").mode.toString(), u"PSK"_s);
    EXPECT_EQ(adif_mode(u"C4FM").mode.toString(), u"DIGITALVOICE"_s);
    EXPECT_EQ(adif_mode(u"DSTAR").submode.toString(), u"DSTAR"_s);
}

// J becomes ADIF's B for the bureau, in either case, while D and E stay as they are. Other marks
// give no route, even the asterisk, which the QSL test below still counts as a card sent.
TEST(ExportQslVia, TheRouteMarkGivesBureauDirectOrElectronic) {
    struct Case {
        QString mark;
        QString via;
    };
    const std::vector<Case> cases{{u"J"_s, u"B"_s}, {u"j"_s, u"B"_s}, {u"D"_s, u"D"_s},
                                  {u"E"_s, u"E"_s}, {u"M"_s, {}},     {u"*"_s, {}},
                                  {u" "_s, {}},     {u"ﾋﾞ"_s, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mark.toStdString());
        EXPECT_EQ(adif_qsl_sent_via(c.mark).toString(), c.via);
    }
}

// The full-width slash is narrowed as well, so a portable call keeps its usual form. The case of
// the letters is left as logged, and half-width kana pass through unchanged.
TEST(ExportCall, FullWidthLettersAndDigitsAreNarrowed) {
    EXPECT_EQ(narrowed_call(u"ＪＡ１ＡＢＣ"), u"JA1ABC"_s);
    EXPECT_EQ(narrowed_call(u"ja１abc／１"), u"ja1abc/1"_s);
    EXPECT_EQ(narrowed_call(u"JA1ｱｲｳ"), u"JA1ｱｲｳ"_s); // kana stay
}

// The two directions treat a blank differently: a card not received is exported as N, while a card
// not sent gives an empty value. Any other mark, kana included, counts as Y.
TEST(ExportQsl, AMarkMeansSentOrReceivedABlankMeansNot) {
    struct Case {
        QString mark;
        QString sent;
        QString rcvd;
    };
    const std::vector<Case> cases{
        {u" "_s, {}, u"N"_s},
        {u"*"_s, u"Y"_s, u"Y"_s},
        {u"J"_s, u"Y"_s, u"Y"_s},
        {u"ｱ"_s, u"Y"_s, u"Y"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mark.toStdString());
        EXPECT_EQ(adif_qsl_sent(c.mark).toString(), c.sent);
        EXPECT_EQ(adif_qsl_rcvd(c.mark).toString(), c.rcvd);
    }
}

// The first two digits are the prefecture, 01 to 47, but only when the whole code has a known
// shape: four, five or six digits, or five digits and a capital letter. So 101 is refused for its
// length and 01001a for its small letter.
TEST(ExportState, JapaneseCodesGiveTheirPrefectureNumber) {
    struct Case {
        QString code;
        QString state;
    };
    const std::vector<Case> cases{
        {u"0101  "_s, u"01"_s}, // city
        {u"01001 "_s, u"01"_s}, // county
        {u"010105"_s, u"01"_s}, // ward
        {u"01001A"_s, u"01"_s}, // town or village
        {u"1001  "_s, u"10"_s}, // Tokyo is 10 in the program's and ADIF's numbering
        {u"4701  "_s, u"47"_s},   {u"4801  "_s, QString()}, // no prefecture 48
        {u"0001  "_s, QString()}, {u"01001a"_s, QString()}, {u"101   "_s, QString()},
        {u"K1ABC "_s, QString()}, {u"      "_s, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        EXPECT_EQ(adif_state(c.code).toString(), c.state);
    }
}

// A master of Hokkaido and Tokyo places, loaded as the program loads it.
class ExportPlace : public ::testing::Test {
protected:
    // Writes a folder with one contact and this master, then loads it. The order matters, as the
    // load reads what was just written. A failed assertion here also keeps the test body from
    // running on data that was not loaded.
    void SetUp() override {
        const std::vector<fixture::CityFixture> master{
            {u"0101"_s, u"北海道札幌市"_s, {}, '4', u"さ"_s, '8'},
            {u"01001"_s, u"北海道石狩郡"_s, {}, '5', u"い"_s, '8'},
            {u"01001A"_s, u"北海道当別町"_s, {}, '7', u"と"_s, '8'},
            {u"01002B"_s, u"北海道迷子村"_s, {}, '8', u"ま"_s, '8'}, // its county is missing
            {u"010101"_s, u"北海道札幌市中央区"_s, {}, '6', u"ち"_s, '8'},
            {u"1001"_s, u"東京都千代田区"_s, {}, '4', u"ち"_s, '1'},
            {u"10007"_s, u"東京都小笠原支庁"_s, {}, '5', u"お"_s, '1'},
            {u"10007A"_s, u"東京都小笠原村"_s, {}, '8', u"お"_s, '1'},
        };
        fixture::QsoFixture one;
        one.call = u"JA1ABC"_s;
        ASSERT_TRUE(fixture::write_folder(m_folder.path(), {one}, master));
        const QueryOutput output{stdout, stderr};
        // An empty message means that the load succeeded; otherwise the text shown in the failure
        // says why.
        ASSERT_EQ(load_for_query(m_data, m_folder.path(), {}, output).message(), QString());
    }

    // Declared before the data so that it is destroyed after it: the folder outlives what was
    // loaded from it.
    ruskel::testing::TempFolder m_folder;
    AppData m_data;
};

// The number in CNTY must be one the master holds, whereas the state follows from the code alone.
// So 0102, which is not in the master, keeps state 01 but gets no CNTY. A town or village gives
// the number of its county: 01001A becomes 01001, and 01002B gives none because 01002 is not
// there.
TEST_F(ExportPlace, CntyIsTheJccJcgOrKuNumberWithStateAndDxcc) {
    struct Case {
        QString code; // as stored, 6 characters
        QString state;
        QString cnty;
        QString dxcc;
    };
    const std::vector<Case> cases{
        {u"0101  "_s, u"01"_s, u"0101"_s, u"339"_s},    // a city (JCC)
        {u"01001 "_s, u"01"_s, u"01001"_s, u"339"_s},   // a county (JCG)
        {u"010101"_s, u"01"_s, u"010101"_s, u"339"_s},  // a ward (ku)
        {u"01001A"_s, u"01"_s, u"01001"_s, u"339"_s},   // a town: its county's number
        {u"01002B"_s, u"01"_s, QString(), u"339"_s},    // a village whose county is unknown
        {u"1001  "_s, u"10"_s, u"1001"_s, u"339"_s},    // Tokyo
        {u"0102  "_s, u"01"_s, QString(), u"339"_s},    // a code outside the master
        {u"10007 "_s, QString(), QString(), QString()}, // Ogasawara: its own DXCC entity
        {u"10007A"_s, QString(), QString(), QString()}, // a village of Ogasawara
        {u"4801  "_s, QString(), QString(), QString()}, // no prefecture 48
        {u"K1ABC "_s, QString(), QString(), QString()},
        {u"      "_s, QString(), QString(), QString()}, // no code
    };
    const MasterCodes codes(m_data.cities.master);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        const AdifPlace place = adif_place(c.code, &codes);
        EXPECT_EQ(place.state.toString(), c.state);
        EXPECT_EQ(place.cnty.toString(), c.cnty);
        EXPECT_EQ(place.dxcc.toString(), c.dxcc);
        // A null pointer means that no master is at hand. The state must not change, so the codes
        // of Ogasawara stay without one on the strength of the code itself, and CNTY is empty
        // throughout because nothing can confirm it.
        const AdifPlace without_master = adif_place(c.code, nullptr);
        EXPECT_EQ(without_master.state.toString(), c.state);
        EXPECT_EQ(without_master.cnty.toString(), QString());
    }
}

// A locator is built of pairs: letters A to R, digits, letters A to X, digits. An odd length is
// therefore refused, as are SM95 for its S, PM95YA for its Y and PMAB for letters where digits
// belong. Small letters are accepted.
TEST(ExportGridsquare, MaidenheadLocatorsOfTwoToEightCharacters) {
    for (const QString& grid : {u"PM"_s, u"PM95"_s, u"PM95AW"_s, u"pm95aw"_s, u"PM95AW12"_s})
        EXPECT_TRUE(is_gridsquare(grid)) << grid.toStdString();
    for (const QString& grid : {u""_s, u"P"_s, u"PM9"_s, u"SM95"_s, u"PM95YA"_s, u"PMAB"_s})
        EXPECT_FALSE(is_gridsquare(grid)) << grid.toStdString();
}

// A contact whose values mostly need converting: a Japan time that falls on the previous day in
// UTC, 08:30 on 1 March 2004 being 23:30 on 29 February, a ward code, a mode abbreviated in small
// letters and a route mark J.
QsoRecord japanese_contact() {
    QsoRecord qso;
    qso.call = u"JA1ABC"_s;
    qso.portable = u"/1"_s;
    qso.code = u"100101"_s;
    qso.grid_locator = u"PM95AW"_s;
    qso.freq = u"7.05000"_s;
    qso.mode = u"rty"_s;
    qso.name = u"太郎"_s;
    qso.qsl_via = u"J"_s;
    qso.qsl_sent = u"*"_s;
    qso.qsl_rcvd = u" "_s;
    qso.date = u"04-03-01"_s;
    qso.time = u"08:30J"_s;
    qso.his_rst = u"599"_s;
    // The zero character is appended as a QChar, so it really is the third character of the text.
    // It must not reach the exported report.
    qso.my_rst = QString(u"59"_s + QChar(u'\0'));
    return qso;
}

// Writes each field as one line of text: APP in front for the program's own fields, a tilde after
// the name for fields marked international, then the value. The order of the record is kept, so
// the comparisons below also check the order of the fields.
QStringList field_lines(const ExportRecord& record) {
    QStringList lines;
    for (const ExportField& f : record.fields())
        lines.append((f.app ? u"APP "_s : QString()) + f.name.toString() +
                     (f.intl ? u"~"_s : QString()) + u'=' + f.value.toString());
    return lines;
}

TEST(ExportFields, EveryFieldOfTheContactAndItsRemarksIsExported) {
    ExportRecord record;
    const QsoRecord qso = japanese_contact();
    // The place is passed with a blank at either end, and the expected QTH has none. The last text
    // is empty and must add nothing to COMMENT.
    record.fill(qso, u" 東京都千代田区 ", u"TNX QSO", u"");
    // A value that loses something in ADIF form appears twice, once converted and once as logged:
    // MODE=RTTY beside rty, the UTC date and time beside the Japanese ones, QSL_SENT=Y beside the
    // asterisk. No CNTY is expected, as the test supplies no master of places.
    EXPECT_EQ(field_lines(record),
              (QStringList{u"CALL=JA1ABC/1"_s,     u"QSO_DATE=20040229"_s, u"TIME_ON=2330"_s,
                           u"BAND=40m"_s,          u"FREQ=7.05000"_s,      u"MODE=RTTY"_s,
                           u"RST_SENT=599"_s,
                           u"RST_RCVD=59"_s, // the empty second report byte is no character
                           u"QSL_SENT=Y"_s,        u"QSL_RCVD=N"_s,        u"QSL_SENT_VIA=B"_s,
                           u"GRIDSQUARE=PM95AW"_s, u"NAME~=太郎"_s,        u"QTH~=東京都千代田区"_s,
                           u"COMMENT~=TNX QSO"_s,  u"STATE=10"_s,          u"DXCC=339"_s,
                           u"APP CODE=100101"_s,
                           u"APP MODE=rty"_s, // the spelling as logged
                           u"APP DATE=04-03-01"_s, u"APP TIME=08:30J"_s,   u"APP QSL_SENT=*"_s}));
}

// Nothing logged may vanish because ADIF has no room for it. The call in kana, the unknown code,
// the bad locator and the impossible date and time have no standard field here and appear only
// under APP, with their text unchanged.
TEST(ExportFields, WhatAdifCannotHoldGoesToTheProgramsOwnFields) {
    QsoRecord qso;
    qso.call = u"ｱｲｳ"_s; // not ASCII: no ADIF CALL
    qso.code = u"K1"_s;
    qso.grid_locator = u"XX"_s;
    qso.freq = u"7MHz"_s;
    qso.mode = u"DV"_s;
    qso.date = u"02-13-40"_s;
    qso.time = u"25:00J"_s;
    ExportRecord record;
    record.fill(qso, {}, {}, {});
    // The unit in 7MHz is what yields FREQ=7; a bare 7 would give the band alone. The mode DV is
    // converted and also kept as logged. QSL_RCVD=N is present although no mark was set, while
    // QSL_SENT is absent.
    EXPECT_EQ(field_lines(record),
              (QStringList{u"APP CALL=ｱｲｳ"_s, u"BAND=40m"_s, u"FREQ=7"_s, u"MODE=DIGITALVOICE"_s,
                           u"SUBMODE=DSTAR"_s, u"QSL_RCVD=N"_s, u"APP CODE=K1"_s, u"APP GL=XX"_s,
                           u"APP MODE=DV"_s, u"APP DATE=02-13-40"_s, u"APP TIME=25:00J"_s}));
    // The record also reports that the call went to the program's own field, so a caller can tell
    // without searching the fields.
    EXPECT_TRUE(record.call_kept_aside());
}

} // namespace
