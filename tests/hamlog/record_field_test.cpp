// SPDX-License-Identifier: MIT
#include "hamlog/record_field.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <utility>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

// A field set to value: the text it reads back as and the bytes it holds.
template <typename Field> std::pair<QString, QByteArray> stored(QStringView value) {
    Field field;
    field = value;
    return {field.text(), field.bytes().toByteArray()};
}

// A field set to value, read back.
template <typename Field> QString read_back(QStringView value) {
    Field field;
    field = value;
    return field.text();
}

// Texts set in memory (the test builders do) are stored as the file would hold them: a text
// longer than the field's bytes loses whole characters, never half of one. Read back, a
// field is as wide in characters as it is in bytes, padded with blanks.
TEST(RecordField, SetTextsAreStoredAsCodePage932Bytes) {
    struct Case {
        const char* what;
        std::function<std::pair<QString, QByteArray>()> set;
        QString text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"ASCII is padded with blanks", [] { return stored<Cp932Field<7>>(u"JA1ABC"); },
         u"JA1ABC "_s, "JA1ABC "_ba},
        {"six kanji fill twelve bytes", [] { return stored<Cp932Field<12>>(u"山田太郎花子X"); },
         u"山田太郎花子      "_s, "\x8e\x52\x93\x63\x91\xbe\x98\x59\x89\xd4\x8e\x71"_ba},
        {"a pair that would not fit whole is left out",
         [] { return stored<Cp932Field<3>>(u"あい"); }, u"あ  "_s, "\x82\xa0 "_ba},
        {"one byte per character: kana stays, a kanji becomes a question mark",
         [] { return stored<ByteChars<3>>(u"ｶ9山"); }, u"ｶ9?"_s, "\xb6\x39?"_ba},
        {"an empty text is all blanks", [] { return stored<Cp932Field<4>>(u""); }, u"    "_s,
         "    "_ba},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [text, bytes] = c.set();
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(bytes, c.bytes);
    }
}

// The date, the time and the reports hold the record's numbers and read as the text the contact
// shows; a text set in memory is held as the numbers it reads as.
TEST(RecordField, NumbersReadAsTheirTextAndTextsSetTheNumbers) {
    const auto date = [](uint8_t y, uint8_t m, uint8_t d) {
        DateField f;
        f.set(y, m, d);
        return f.text();
    };
    const auto time = [](uint8_t hour, uint8_t minute) {
        TimeField f;
        f.set(hour, minute);
        return f.text();
    };
    const auto report = [](uint8_t number, uint8_t character) {
        ReportField f;
        f.set(number, character);
        return f.text();
    };
    const struct {
        const char* what;
        QString read;
        QString expected;
    } from_numbers[] = {
        {"date", date(2, 6, 15), u"02-06-15"_s},
        {"three-digit month and day show their last two digits", date(99, 112, 255), u"99-12-55"_s},
        {"Japan time", time(9, 59), u"09:59J"_s},
        {"UTC time: 128 added to the minute", time(14, 128 + 5), u"14:05U"_s},
        {"the largest hour and minute", time(255, 255), u"55:27U"_s},
        {"hour 200", time(200, 0), u"00:00J"_s},
        {"report with a digit", report(59, '9'), u"599"_s},
        {"report with a blank", report(59, ' '), u"59 "_s},
        {"report with code 0", report(5, 0), u"5"_s + QChar(0) + u" "_s},
        {"three digits leave no room for the character", report(255, 0xff), u"255"_s},
        {"a katakana byte", report(5, 0xb6), u"5ｶ "_s},
        {"a lead byte alone", report(59, 0x82), u"59\uFFFD"_s},
    };
    for (const auto& c : from_numbers) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.read, c.expected);
    }

    const struct {
        const char* what;
        std::function<QString()> set;
        QString expected;
    } from_texts[] = {
        {"date", [] { return read_back<DateField>(u"02-06-15"); }, u"02-06-15"_s},
        {"month 13, day 40", [] { return read_back<DateField>(u"02-13-40"); }, u"02-13-40"_s},
        {"no date", [] { return read_back<DateField>(u""); }, u"        "_s},
        {"a date of another form is kept as it stands",
         [] { return read_back<DateField>(u"02-6-15"); }, u"02-6-15 "_s},
        {"hour 25", [] { return read_back<TimeField>(u"25:00J"); }, u"25:00J"_s},
        {"UTC", [] { return read_back<TimeField>(u"12:34U"); }, u"12:34U"_s},
        {"no time", [] { return read_back<TimeField>(u"  "); }, u"      "_s},
        {"report", [] { return read_back<ReportField>(u"599"); }, u"599"_s},
        {"report padded", [] { return read_back<ReportField>(u"59"); }, u"59 "_s},
        {"report of 0 and a digit", [] { return read_back<ReportField>(u"05"); }, u"05 "_s},
        {"report ending in code 0", [] { return read_back<ReportField>(u"59"_s + QChar(0)); },
         u"59"_s + QChar(0)},
        {"report ending in katakana", [] { return read_back<ReportField>(u"5ｶ"); }, u"5ｶ "_s},
        {"no report", [] { return read_back<ReportField>(u""); }, u"   "_s},
    };
    for (const auto& c : from_texts) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.set(), c.expected);
    }
}

// Every text a record can give can be set again, and reads back the same.
TEST(RecordField, EveryTextARecordGivesCanBeSet) {
    for (unsigned a = 0; a < 256; ++a) {
        for (unsigned b = 0; b < 256; ++b) {
            TimeField time;
            time.set(static_cast<uint8_t>(a), static_cast<uint8_t>(b));
            ReportField report;
            report.set(static_cast<uint8_t>(a), static_cast<uint8_t>(b));
            DateField date;
            date.set(static_cast<uint8_t>(a % 100), static_cast<uint8_t>(a),
                     static_cast<uint8_t>(b));
            ASSERT_EQ(read_back<TimeField>(time.text()), time.text()) << a << ' ' << b;
            ASSERT_EQ(read_back<ReportField>(report.text()), report.text()) << a << ' ' << b;
            ASSERT_EQ(read_back<DateField>(date.text()), date.text()) << a << ' ' << b;
        }
    }
}

// Only the test builders set these fields by text: one that no record could give is a mistake
// and stops the test that made it.
TEST(RecordField, TextsNoRecordGivesAreRefused) {
    const struct {
        const char* what;
        std::function<void()> set;
    } cases[] = {
        {"a zone other than J and U", [] { read_back<TimeField>(u"12:34Z"); }},
        {"no colon", [] { read_back<TimeField>(u"1234J"); }},
        {"no zone", [] { read_back<TimeField>(u"12:34"); }},
        {"a report without a number", [] { read_back<ReportField>(u"S9"); }},
        {"a report character no single byte stands for", [] { read_back<ReportField>(u"5山"); }},
        {"two characters after the number", [] { read_back<ReportField>(u"5 9"); }},
        {"a number with a leading zero", [] { read_back<ReportField>(u"005"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(c.set(), std::invalid_argument);
    }
}

} // namespace
} // namespace ruskel
