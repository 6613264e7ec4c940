// SPDX-License-Identifier: MIT
#include "expected_messages.h"
#include "fixture/hamlog_fixture.h"
#include "hamlog/loaders.h"
#include "recording_feedback.h"
#include "support/message_number.h"
#include "support/temp_folder.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

using fixture::PackedFreq;
using fixture::QsoFixture;
using testing::RecordingFeedback;
namespace expected = testing::expected;

// Builds contact logs in memory, writes them to disk and runs read_dbs on them, then checks the
// decoded table, the list of modes, the result message and the recorded progress. Tests describe
// contacts as fixtures and pass them through load, or hand damaged or odd-length bytes straight to
// load_bytes, which does the writing and reading for both. Results land in a Loaded that the test
// declares, so a test can prepare its table beforehand. Contacts are numbered from 1 in the table,
// while the fixture vectors count from 0.
struct Loaded {
    Result<> result;
    QsoTable table;
    ModeList modes;
    RecordingFeedback feedback;
    QString path;
};

// The folder and the counter are shared by the loads of the whole test run. Each load takes the
// next number, HAMLOG1.DBS, HAMLOG2.DBS and so on, so it does not read or overwrite the file of an
// earlier one, and out.path stays valid after the test's own objects are gone.
void load_bytes(Loaded& out, const QByteArray& dbs, int32_t capacity = 10000) {
    static int serial = 0;
    static testing::TempFolder folder;
    out.path = folder.file(u"HAMLOG%1.DBS"_s.arg(++serial));
    folder.write(QFileInfo(out.path).fileName(), dbs);
    out.result = read_dbs(out.path, capacity, out.table, out.modes, out.feedback);
}

// Only the dbs part of the built log is written. Positions into the remarks are thus read and kept
// as numbers with no remarks file beside the log.
void load(Loaded& out, const std::vector<QsoFixture>& qsos, int32_t capacity = 10000) {
    load_bytes(out, fixture::build_log(qsos).dbs, capacity);
}

// Contacts with default values, for tests where only the length matters. The extra blanks at the
// end make a length that is no whole number of records.
QByteArray dbs_of(int records, int extra_bytes = 0) {
    QByteArray bytes =
        fixture::build_log(std::vector<QsoFixture>(static_cast<size_t>(records))).dbs;
    bytes.append(extra_bytes, ' ');
    return bytes;
}

TEST(ReadDbs, FileLengths) {
    struct Case {
        const char* what;
        QByteArray bytes;
        QString failure; // empty: loads
        int32_t count;
    };
    // A record takes 58 bytes, so one contact makes 450 + 58 = 508 and three make 624. Below 508
    // the file counts as having no contact, which is why 451 bytes gives message 010 and not 011;
    // 625 bytes has contacts but ends inside a record.
    const Case cases[] = {
        {"header only, 450 bytes", dbs_of(0), expected::message_010(), 0},
        {"451 bytes", dbs_of(0, 1), expected::message_010(), 0},
        {"shorter than the header", dbs_of(0).left(100), expected::message_010(), 0},
        {"one record, 508 bytes", dbs_of(1), QString(), 1},
        {"three records and one byte", dbs_of(3, 1), expected::message_011(), 0},
        {"three records", dbs_of(3), QString(), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loaded loaded;
        load_bytes(loaded, c.bytes);
        EXPECT_EQ(loaded.result.message(), c.failure);
        EXPECT_EQ(loaded.result.message_number(), ruskel::testing::message_number_in(c.failure));
        if (c.failure.isEmpty())
            EXPECT_EQ(loaded.table.size(), c.count);
        else
            EXPECT_TRUE(loaded.feedback.events.isEmpty()) << "no progress before the checks";
    }
}

TEST(ReadDbs, MoreRecordsThanTheCapacityNamesTheCapacity) {
    Loaded loaded;
    // The capacity itself is still allowed: 10001 records fail and 10000 load. The message names
    // the limit, not the number of records found.
    load_bytes(loaded, dbs_of(10001), 10000);
    EXPECT_EQ(loaded.result.message(), expected::message_012(10000));

    Loaded exact;
    load_bytes(exact, dbs_of(10000), 10000);
    EXPECT_TRUE(exact.result.ok());
    EXPECT_EQ(exact.table.size(), 10000);
}

TEST(ReadDbs, MissingFileReportsTheReadFailure) {
    QsoTable table;
    ModeList modes;
    RecordingFeedback feedback;
    const QString path = u"/nonexistent/HAMLOG.DBS"_s;
    // The same message as for a value that cannot be converted, so the text does not tell the two
    // causes apart.
    EXPECT_EQ(read_dbs(path, 100, table, modes, feedback).message(), expected::message_013(path));
}

TEST(ReadDbs, ValuesThatCannotBeConvertedFail) {
    struct Case {
        const char* what;
        std::function<void(QsoFixture&)> damage;
    };
    // The values sit at the edges of what is accepted. Year bytes up to 99 and from 128 on are
    // years, so 100 and 127 bound the gap. A position must stay below 2^31. A packed frequency has
    // six digits, so at most six can stand before the point.
    const Case cases[] = {
        {"year byte 100", [](QsoFixture& q) { q.year_byte = 100; }},
        {"year byte 127", [](QsoFixture& q) { q.year_byte = 127; }},
        {"DBR position 2^31", [](QsoFixture& q) { q.dbr_pos_override = 0x80000000u; }},
        {"DBR position 2^32 - 1", [](QsoFixture& q) { q.dbr_pos_override = 0xFFFFFFFFu; }},
        {"packed frequency with 7 digits",
         [](QsoFixture& q) {
             q.packed_freq = {705000, 7};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<QsoFixture> qsos(3);
        // The damage is in the middle contact, so one good record has been read by the time the
        // failure is met and one more follows it.
        c.damage(qsos[1]);
        Loaded loaded;
        load(loaded, qsos);
        EXPECT_EQ(loaded.result.message(), expected::message_013(loaded.path));
        // The first contact was read: it must not count as loaded beside the failure.
        EXPECT_EQ(loaded.table.size(), 0);
    }
}

// One contact decoded field by field.
struct FieldCase {
    const char* what;
    // Applied to a contact with default values, so a case states only what it changes and the rest
    // stays valid.
    std::function<void(QsoFixture&)> set;
    // Returns text rather than a reference to one field, because some cases join neighbouring
    // fields to show that neither has leaked into the other.
    std::function<QString(const QsoRecord&)> field;
    QString expected; // the whole fixed-width field
};

QString freq_of(const QsoRecord& q) {
    return q.freq.text();
}
QString date_of(const QsoRecord& q) {
    return q.date.text();
}

// digits is how many of the six digits stand before the point: 144200 with 3 reads 144.200, and
// with 1 it would read 1.44200.
QsoFixture packed(uint32_t value, uint8_t digits) {
    QsoFixture q;
    q.packed_freq = PackedFreq{value, digits};
    return q;
}

TEST(ReadDbs, DecodesEveryField) {
    // A packed frequency is its value divided by 10 to the power of 6 less the digit count, fitted
    // to seven characters. 1800 with 1 gives 0.01800 and with 3 gives 1.800 and two blanks;
    // 1900000 with 1 gives 19.00000, of which the last zero is cut. With no digit before the
    // point, no zero is put there.
    const FieldCase cases[] = {
        {"packed 0x81 705000", [](QsoFixture& q) { q = packed(705000, 1); }, freq_of, u"7.05000"_s},
        {"packed 0x83 144200", [](QsoFixture& q) { q = packed(144200, 3); }, freq_of, u"144.200"_s},
        {"packed 0x84 129400", [](QsoFixture& q) { q = packed(129400, 4); }, freq_of, u"1294.00"_s},
        {"packed 0x86: all six digits before the point",
         [](QsoFixture& q) { q = packed(560000, 6); }, freq_of, u"560000."_s},
        {"packed 0x80: no digit before the point", [](QsoFixture& q) { q = packed(135700, 0); },
         freq_of, u".135700"_s},
        {"packed value below six digits keeps its value",
         [](QsoFixture& q) { q = packed(1800, 1); }, freq_of, u"0.01800"_s},
        {"packed value above six digits keeps its value",
         [](QsoFixture& q) { q = packed(1900000, 1); }, freq_of, u"19.0000"_s},
        {"text frequency",
         [](QsoFixture& q) {
             // Without the reset the contact would still carry a packed value. The text form loses
             // its leading blank and is then filled up to seven characters.
             q.packed_freq.reset();
             q.freq_text = u" 430"_s;
         },
         freq_of, u"430    "_s},
        {"year byte 130", [](QsoFixture& q) { q.year_byte = 130; }, date_of, u"02-01-01"_s},
        {"year byte 99", [](QsoFixture& q) { q.year_byte = 99; }, date_of, u"99-01-01"_s},
        {"year byte 128", [](QsoFixture& q) { q.on(2000, 12, 9); }, date_of, u"00-12-09"_s},
        {"month and day bytes beyond two digits show their last two",
         [](QsoFixture& q) {
             // Both bytes hold more than a calendar allows, yet the load succeeds: 112 shows as 12
             // and 255 as 55, which keeps the date at its fixed width.
             q.month = 112;
             q.day = 255;
         },
         date_of, u"02-12-55"_s},
        {"hour and minute bytes beyond two digits show their last two",
         [](QsoFixture& q) {
             q.hour = 255;
             // The top bit marks UTC and the other seven hold the minute. 255 less 128 leaves 127,
             // shown as 27 and followed by U.
             q.minute_byte = 128 + 127;
         },
         [](const QsoRecord& r) { return r.time.text(); }, u"55:27U"_s},
        {"report of three digits",
         [](QsoFixture& q) {
             // Three digits already fill the report field, so the character byte 0xFF has no place
             // left and must not show.
             q.his_rst_number = 255;
             q.his_rst_char = 0xFF;
         },
         [](const QsoRecord& r) { return r.his_rst.text(); }, u"255"_s},
        {"report character in katakana",
         [](QsoFixture& q) {
             // 0xB6 is the half-width ｶ in code page 932, a single byte. One digit and one
             // character leave a blank at the end.
             q.my_rst_number = 5;
             q.my_rst_char = 0xB6;
         },
         [](const QsoRecord& r) { return r.my_rst.text(); }, u"5ｶ "_s},
        {"UTC time", [](QsoFixture& q) { q.at(14, 5, true); },
         [](const QsoRecord& r) { return r.time.text(); }, u"14:05U"_s},
        {"Japan time", [](QsoFixture& q) { q.at(9, 59, false); },
         [](const QsoRecord& r) { return r.time.text(); }, u"09:59J"_s},
        {"portable digit", [](QsoFixture& q) { q.portable = u"1"_s; },
         [](const QsoRecord& r) { return r.portable.text(); }, u"/1  "_s},
        {"portable of three blanks", [](QsoFixture& q) { q.portable = u"   "_s; },
         [](const QsoRecord& r) { return r.portable.text(); }, u"    "_s},
        {"report 59 and 0x39",
         [](QsoFixture& q) {
             q.his_rst_number = 59;
             // 0x39 is the character 9, so number and character together read 599.
             q.his_rst_char = 0x39;
         },
         [](const QsoRecord& r) { return r.his_rst.text(); }, u"599"_s},
        {"report 59 and a blank",
         [](QsoFixture& q) {
             q.my_rst_number = 59;
             q.my_rst_char = 0x20;
         },
         [](const QsoRecord& r) { return r.my_rst.text(); }, u"59 "_s},
        {"report 5 and code 0",
         [](QsoFixture& q) {
             q.my_rst_number = 5;
             // Code 0 is kept as a character of its own. It neither ends the text nor turns into a
             // blank; the blank after it is the padding.
             q.my_rst_char = 0;
         },
         [](const QsoRecord& r) { return r.my_rst.text(); }, u"5"_s + QChar(0) + u" "_s},
        {"callsign", [](QsoFixture& q) { q.call = u" JA1ABC"_s; },
         [](const QsoRecord& r) { return r.call.text(); }, u"JA1ABC "_s},
        {"code and grid locator",
         [](QsoFixture& q) {
             // The code fills its six characters exactly, while the locator of four gets two
             // blanks.
             q.code = u"110101"_s;
             q.grid_locator = u"PM95"_s;
         },
         [](const QsoRecord& r) { return r.code.text() + u'|' + r.grid_locator.text(); },
         u"110101|PM95  "_s},
        {"Japanese name", [](QsoFixture& q) { q.name = u"山田　太郎"_s; },
         [](const QsoRecord& r) { return r.name.text(); }, u"山田　太郎       "_s},
        {"QSL marks are not trimmed",
         [](QsoFixture& q) {
             q.qsl_via = u"J"_s;
             // The blank between the two marks must survive: trimmed, the three marks would read
             // as two and the last would move up.
             q.qsl_sent = u" "_s;
             q.qsl_rcvd = u"ｶ"_s;
         },
         [](const QsoRecord& r) {
             return r.qsl_via.text() + r.qsl_sent.text() + r.qsl_rcvd.text();
         },
         u"J ｶ"_s},
        {"every printable ASCII character",
         [](QsoFixture& q) { q.name = u"\\~ !/09:@AZ[`az{"_s.left(12); },
         [](const QsoRecord& r) { return r.name.text(); }, u"\\~ !/09:@AZ["_s},
        {"ASCII around a kana", [](QsoFixture& q) { q.call = u"JAｱ1"_s; },
         [](const QsoRecord& r) { return r.call.text(); }, u"JAｱ1   "_s},
        {"portable in katakana", [](QsoFixture& q) { q.portable = u"ﾎﾟ"_s; },
         [](const QsoRecord& r) { return r.portable.text(); }, u"/ﾎﾟ "_s},
        {"packed value below six digits, three before the point",
         [](QsoFixture& q) { q = packed(1800, 3); }, freq_of, u"1.800  "_s},
        {"packed zero", [](QsoFixture& q) { q = packed(0, 1); }, freq_of, u"0.00000"_s},
        {"mode", [](QsoFixture& q) { q.mode = u"FT8"_s; },
         [](const QsoRecord& r) { return r.mode.text(); }, u"FT8"_s},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.what);
        QsoFixture q;
        c.set(q);
        Loaded loaded;
        // The contact under test comes second, after a default one, so a wrong record length would
        // show as well as a wrong field.
        load(loaded, {QsoFixture(), q});
        ASSERT_TRUE(loaded.result.ok()) << loaded.result.message().toStdString();
        EXPECT_EQ(c.field(loaded.table[2]), c.expected);
    }
}

// Bytes that are not whole code page 932 characters: each field is decoded on its own, a lead
// byte with no trail byte after it in its field is U+FFFD, and a mark or report character is
// one byte even when it could lead a pair.
TEST(ReadDbs, DamagedBytesAreDecodedFieldByField) {
    struct Case {
        const char* what;
        int offset; // in the record, whose first byte is 0
        QByteArray bytes;
        std::function<QString(const QsoRecord&)> field;
        QString expected;
    };
    // The pair case overwrites four bytes of JA1ABCD: J and A stay, 0x82 0xA0 becomes あ in place
    // of 1A, and BCD follows, so six characters need one blank. In the report case the byte after
    // 0x82 belongs to the next report, which must still read 599.
    const Case cases[] = {
        {"a lead byte at the end of the call, before the portable suffix", 1, "JA1ABC\x82"_ba,
         [](const QsoRecord& r) { return r.call.text() + u'|' + r.portable.text(); },
         u"JA1ABC\uFFFD|/A  "_s},
        {"a lead byte before a blank inside the name", 30, "\x82 X"_ba,
         [](const QsoRecord& r) { return r.name.text(); }, u"\uFFFD X         "_s},
        {"a lead byte alone at the end of the name", 30, "AB\x82"_ba,
         [](const QsoRecord& r) { return r.name.text(); }, u"AB\uFFFD         "_s},
        {"a pair inside the call", 1, "JA\x82\xa0"_ba,
         [](const QsoRecord& r) { return r.call.text(); }, u"JAあBCD "_s},
        {"a text frequency that starts with byte 0xFF", 23,
         "\xff"
         "7.0"_ba,
         [](const QsoRecord& r) { return r.freq.text(); }, u"\uFFFD7.0   "_s},
        {"a lead byte as the received mark", 44, "\x82"_ba,
         [](const QsoRecord& r) { return r.qsl_rcvd.text(); }, u"\uFFFD"_s},
        {"a lead byte as the report character, before the next report", 51, "\x82"_ba,
         [](const QsoRecord& r) { return r.his_rst.text() + u'|' + r.my_rst.text(); },
         u"59\uFFFD|599"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QsoFixture q;
        // Seven characters fill the call field, so the byte after it is already the portable
        // suffix, and what a short replacement leaves standing is known.
        q.call = u"JA1ABCD"_s;
        q.portable = u"A"_s;
        QByteArray dbs = fixture::build_log({q}).dbs;
        // The first record starts at byte 449, so offset 1, the call, is byte 450 of the file.
        // Replacing as many bytes as are put in keeps the length valid.
        dbs.replace(449 + c.offset, c.bytes.size(), c.bytes);
        Loaded loaded;
        load_bytes(loaded, dbs);
        ASSERT_TRUE(loaded.result.ok()) << loaded.result.message().toStdString();
        EXPECT_EQ(c.field(loaded.table[1]), c.expected);
    }
}

TEST(ReadDbs, DbrPositionsAreKept) {
    std::vector<QsoFixture> qsos(3);
    qsos[0].has_remarks = true;
    // The largest position accepted. One more, 2^31, makes the load fail.
    qsos[2].dbr_pos_override = 0x7FFFFFFFu;
    Loaded loaded;
    load(loaded, qsos);
    ASSERT_TRUE(loaded.result.ok());
    EXPECT_GT(loaded.table[1].dbr_pos, 0);
    // A contact without remarks has position 0, and the first contact, which has some, must differ
    // from it.
    EXPECT_EQ(loaded.table[2].dbr_pos, 0);
    EXPECT_EQ(loaded.table[3].dbr_pos, 0x7FFFFFFF);
}

TEST(ReadDbs, ProgressCountsEveryHundredRecords) {
    Loaded loaded;
    load(loaded, std::vector<QsoFixture>(250));
    ASSERT_TRUE(loaded.result.ok());
    // Progress is counted at each full hundred and once more at the end, so 250 appears although
    // it is no multiple of 100.
    const QStringList expected_events = {
        u"open:"_s + loaded.path + u"\r\nを読込中です。 暫くお待ち下さい。|0| /  250"_s,
        u"count:100"_s,
        u"count:200"_s,
        u"count:250"_s,
        u"close"_s,
    };
    EXPECT_EQ(loaded.feedback.events, expected_events);
    // One yield for each record, and two more, as many as the open and the close.
    EXPECT_EQ(loaded.feedback.yields, 1 + 250 + 1);
}

// Reads up to mode_count only, from index 1, and keeps the list's order, which the tests compare
// too.
QStringList modes_of(const ModeList& modes) {
    QStringList out;
    for (int16_t k = 1; k <= modes.mode_count; ++k)
        out.append(modes.mode_list[k]);
    return out;
}

// One contact for each mode in the order given, so the position in the list of modes follows from
// the position in the argument.
std::vector<QsoFixture> with_modes(const QStringList& modes) {
    std::vector<QsoFixture> qsos;
    for (const QString& m : modes) {
        QsoFixture q;
        q.mode = m;
        qsos.push_back(q);
    }
    return qsos;
}

TEST(ReadDbs, ModeListHoldsDistinctModesInOrderOfFirstOccurrence) {
    struct Case {
        const char* what;
        QStringList in_file;
        QStringList expected;
    };
    // A mode is compared without its blanks and without regard to case, and the spelling met first
    // is the one kept. Modes of blanks only are passed over and take no place, so SSB is first in
    // the second case.
    const Case cases[] = {
        {"case-insensitive, spelled as first met", {u"cw"_s, u"CW"_s, u"Cw"_s}, {u"cw"_s}},
        {"empty modes first", {u""_s, u"   "_s, u"SSB"_s, u"FM"_s, u"ssb"_s}, {u"SSB"_s, u"FM"_s}},
        {"blanks removed", {u" FM"_s, u"FM "_s, u"RTT"_s}, {u"FM"_s, u"RTT"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loaded loaded;
        load(loaded, with_modes(c.in_file));
        ASSERT_TRUE(loaded.result.ok());
        EXPECT_EQ(modes_of(loaded.modes), c.expected);
        EXPECT_TRUE(loaded.feedback.notices().isEmpty());
    }
}

TEST(ReadDbs, HundredthModeIsTheLastRegistered) {
    QStringList in_file;
    // Gives A00 to A99 and then B00, 101 distinct modes for a list that holds 100.
    for (int i = 0; i < 101; ++i)
        in_file.append(u"%1%2"_s.arg(QChar(u'A' + i / 100)).arg(i % 100, 2, 10, QChar(u'0')));
    // Met when the list is already full. It matches A05, so it must not cause another notice.
    in_file.append(u"a05"_s); // known, in another case
    Loaded loaded;
    load(loaded, with_modes(in_file));
    ASSERT_TRUE(loaded.result.ok());
    // A mode that finds no place in the list does not cost its contact: all 102 are in the table.
    EXPECT_EQ(loaded.table.size(), 102);
    EXPECT_EQ(loaded.modes.mode_count, 100);
    EXPECT_EQ(loaded.modes.mode_list[100], u"A99"_s);
    EXPECT_FALSE(modes_of(loaded.modes).contains(u"B00"_s));
    // Exactly one notice, naming A99, the last mode that was registered, and not B00, which was
    // turned away.
    EXPECT_EQ(loaded.feedback.notices(), QStringList{expected::message_151(u"A99"_s)});
    EXPECT_EQ(loaded.feedback.events.last(), u"close"_s);
}

TEST(ReadDbs, TableIsReallocatedToTheRecordCount) {
    Loaded loaded;
    // The table starts larger than the log. The load must bring it down to 4 rows, or 496 rows
    // without a contact would count as loaded.
    loaded.table.allocate(500);
    load(loaded, std::vector<QsoFixture>(4));
    ASSERT_TRUE(loaded.result.ok());
    EXPECT_EQ(loaded.table.size(), 4);
}

} // namespace
} // namespace ruskel
