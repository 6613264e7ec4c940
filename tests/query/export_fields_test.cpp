// SPDX-License-Identifier: MIT
// The mappings of the export: UTC date and time, band, mode, QSL marks, subdivision, and the
// fields one contact becomes.
#include "query/export_fields.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace ruskel;

namespace {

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
        EXPECT_EQ(utc.valid(), !c.utc_date.isEmpty());
    }
}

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
        {u"7      "_s, QString()}, {u"135    "_s, QString()}, {u"       "_s, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.freq.toStdString());
        EXPECT_EQ(adif_band(c.freq).toString(), c.band);
    }
}

TEST(ExportFreq, OnlyAPlainDecimalNumberIsAnAdifFrequency) {
    EXPECT_EQ(adif_freq(u"7.05000").toString(), u"7.05000"_s);
    EXPECT_EQ(adif_freq(u"144.200").toString(), u"144.200"_s);
    EXPECT_EQ(adif_freq(u"7      ").toString(), u"7"_s);
    EXPECT_EQ(adif_freq(u"7.0.5  ").toString(), QString());
    EXPECT_EQ(adif_freq(u"7MHz   ").toString(), QString());
    EXPECT_EQ(adif_freq(u".      ").toString(), QString());
    EXPECT_EQ(adif_freq(u"       ").toString(), QString());
}

TEST(ExportMode, LoggedModesMapToAdifModesAndSubmodes) {
    struct Case {
        QString logged; // the 3-character field
        QString mode;
        QString submode;
    };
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
        {u"DV "_s, {}, {}},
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

TEST(ExportGridsquare, MaidenheadLocatorsOfTwoToEightCharacters) {
    for (const QString& grid : {u"PM"_s, u"PM95"_s, u"PM95AW"_s, u"pm95aw"_s, u"PM95AW12"_s})
        EXPECT_TRUE(is_gridsquare(grid)) << grid.toStdString();
    for (const QString& grid : {u""_s, u"P"_s, u"PM9"_s, u"SM95"_s, u"PM95YA"_s, u"PMAB"_s})
        EXPECT_FALSE(is_gridsquare(grid)) << grid.toStdString();
}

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
    qso.my_rst = QString(u"59"_s + QChar(u'\0'));
    return qso;
}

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
    record.fill(qso, u" 東京都千代田区 ", u"TNX QSO", u"");
    EXPECT_EQ(field_lines(record),
              (QStringList{u"CALL=JA1ABC/1"_s,     u"QSO_DATE=20040229"_s, u"TIME_ON=2330"_s,
                           u"BAND=40m"_s,          u"FREQ=7.05000"_s,      u"MODE=RTTY"_s,
                           u"RST_SENT=599"_s,
                           u"RST_RCVD=59"_s, // the empty second report byte is no character
                           u"QSL_SENT=Y"_s,        u"QSL_RCVD=N"_s,        u"QSL_VIA=J"_s,
                           u"GRIDSQUARE=PM95AW"_s, u"NAME~=太郎"_s,        u"QTH~=東京都千代田区"_s,
                           u"COMMENT~=TNX QSO"_s,  u"STATE=10"_s,          u"APP CODE=100101"_s,
                           u"APP MODE=rty"_s, // the spelling as logged
                           u"APP DATE=04-03-01"_s, u"APP TIME=08:30J"_s,   u"APP QSL_SENT=*"_s}));
}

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
    EXPECT_EQ(field_lines(record),
              (QStringList{u"APP CALL=ｱｲｳ"_s, u"QSL_RCVD=N"_s, u"APP CODE=K1"_s, u"APP GL=XX"_s,
                           u"APP FREQ=7MHz"_s, u"APP MODE=DV"_s, u"APP DATE=02-13-40"_s,
                           u"APP TIME=25:00J"_s}));
}

} // namespace
