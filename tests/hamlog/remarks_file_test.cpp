// SPDX-License-Identifier: MIT
#include "expected_messages.h"
#include "fixture/hamlog_fixture.h"
#include "hamlog/load_support.h"
#include "hamlog/loaders.h"
#include "recording_feedback.h"
#include "support/message_number.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

using fixture::QsoFixture;
using testing::RecordingFeedback;
namespace expected = testing::expected;

struct Loaded {
    testing::TempFolder folder;
    QsoTable table;
    QsoRemarks remarks;
    Result<> result;
    RecordingFeedback feedback;
    QString path;
};

// Writes both files, loads the contacts, then the remarks with a fresh feedback.
void load(Loaded& out, const std::vector<QsoFixture>& qsos, qsizetype dbr_cut = -1) {
    fixture::LogFiles log = fixture::build_log(qsos);
    if (dbr_cut >= 0)
        log.dbr.truncate(dbr_cut);
    out.folder.write(u"HAMLOG.DBS"_s, log.dbs);
    out.folder.write(u"HAMLOG.DBR"_s, log.dbr);
    ModeList modes;
    RecordingFeedback dbs_feedback;
    const Result<> dbs =
        read_dbs(out.folder.file(u"HAMLOG.DBS"_s), 100000, out.table, modes, dbs_feedback);
    ASSERT_TRUE(dbs.ok()) << dbs.message().toStdString();
    out.path = out.folder.file(u"HAMLOG.DBR"_s);
    out.result = read_dbr(out.path, out.table, out.remarks, out.feedback);
}

QsoFixture with_remarks(const QString& qth, const QString& remarks1, const QString& remarks2) {
    QsoFixture q;
    q.has_remarks = true;
    q.qth = qth;
    q.remarks1 = remarks1;
    q.remarks2 = remarks2;
    return q;
}

QString bytes_of(int n, QChar c) {
    return QString(n, c);
}

TEST(ReadDbr, EntriesLoadOrStopOnTheirLength) {
    struct Case {
        const char* what;
        QsoFixture qso;
        QString failure;
        QStringList texts; // qth, remarks1, remarks2
    };
    QsoFixture zero = with_remarks(u"X"_s, u"Y"_s, u"Z"_s);
    zero.dbr_lengths_override = std::array<uint8_t, 3>{0, 0, 0};
    const QString qth28 = bytes_of(14, u'横');
    const QString r54 = bytes_of(27, u'備');
    const QString r54b = bytes_of(54, u'x');
    const Case cases[] = {
        {"lengths 0, 0, 0", zero, QString(), {QString(), QString(), QString()}},
        {"the longest texts", with_remarks(qth28, r54, r54b), QString(), {qth28, r54, r54b}},
        {"blanks are kept",
         with_remarks(u" 横浜市 "_s, u"  TNX  "_s, u"　"_s),
         QString(),
         {u" 横浜市 "_s, u"  TNX  "_s, u"　"_s}},
        {"REMARKS1 straight after the lengths when there is no QTH",
         with_remarks(QString(), u"ABCDE"_s, QString()),
         QString(),
         {QString(), u"ABCDE"_s, QString()}},
        {"QTH of 29 bytes",
         with_remarks(qth28 + u'A', QString(), QString()),
         expected::message_110(29),
         {}},
        {"REMARKS1 of 55 bytes",
         with_remarks(QString(), r54 + u'A', QString()),
         expected::message_111(55),
         {}},
        {"REMARKS2 of 55 bytes",
         with_remarks(QString(), QString(), r54b + u'A'),
         expected::message_112(55),
         {}},
        {"REMARKS2 of 255 bytes",
         with_remarks(QString(), QString(), bytes_of(255, u'z')),
         expected::message_112(255),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loaded loaded;
        load(loaded, {QsoFixture(), c.qso});
        EXPECT_EQ(loaded.result.message(), c.failure);
        EXPECT_EQ(loaded.result.message_number(), ruskel::testing::message_number_in(c.failure));
        if (c.failure.isEmpty()) {
            EXPECT_EQ(loaded.remarks.qso_qth[2], c.texts[0]);
            EXPECT_EQ(loaded.remarks.qso_remarks1[2], c.texts[1]);
            EXPECT_EQ(loaded.remarks.qso_remarks2[2], c.texts[2]);
            EXPECT_EQ(loaded.feedback.events.last(), u"close"_s);
        } else {
            EXPECT_EQ(loaded.feedback.events.last(), u"abort"_s);
        }
    }
}

TEST(ReadDbr, LengthsAreCheckedInTextOrder) {
    QsoFixture q = with_remarks(u"AB"_s, QString(), QString());
    q.dbr_lengths_override = std::array<uint8_t, 3>{2, 60, 70};
    Loaded loaded;
    load(loaded, {q});
    EXPECT_EQ(loaded.result.message(), expected::message_111(60));
}

TEST(ReadDbr, EntriesOutsideTheFileReportTheReadFailure) {
    struct Case {
        const char* what;
        QsoFixture qso;
        qsizetype dbr_cut;
    };
    QsoFixture far_away;
    far_away.dbr_pos_override = 1000000;
    QsoFixture long_text = with_remarks(u"AB"_s, QString(), QString());
    long_text.dbr_lengths_override = std::array<uint8_t, 3>{20, 0, 0};
    const Case cases[] = {
        {"position beyond the end", far_away, -1},
        {"text running past the end", long_text, -1},
        {"length bytes cut off", with_remarks(u"AB"_s, QString(), QString()), 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loaded loaded;
        load(loaded, {QsoFixture(), c.qso}, c.dbr_cut);
        EXPECT_EQ(loaded.result.message(), expected::message_113(loaded.path));
        EXPECT_EQ(loaded.feedback.events.last(), u"abort"_s);
    }
}

// The last entry of a file without its end mark: it loads when its last text ends at the last
// byte, and is a damaged file when a byte is missing; a length that runs past the end is
// reported before a later length that is too long, as the bytes come in that order.
TEST(ReadDbr, AnEntryAtTheEndOfTheFileNeedsAllItsBytes) {
    struct Case {
        const char* what;
        QsoFixture qso;
        qsizetype bytes_cut; // from the end of the file, the end mark included
        QString failure;     // empty: loads with the qso's texts
    };
    const QsoFixture longest =
        with_remarks(bytes_of(14, u'横'), bytes_of(27, u'備'), bytes_of(54, u'x'));
    const QsoFixture empty_texts = with_remarks(QString(), QString(), QString());
    QsoFixture runs_past = with_remarks(u"AB"_s, QString(), QString());
    runs_past.dbr_lengths_override = std::array<uint8_t, 3>{20, 60, 0};
    const Case cases[] = {
        {"the longest entry ends at the last byte", longest, 1, QString()},
        {"the longest entry one byte short", longest, 2, u"113"_s},
        {"lengths 0, 0, 0 as the last bytes", empty_texts, 1, QString()},
        {"lengths 0, 0 and a missing third", empty_texts, 2, u"113"_s},
        {"QTH past the end before a REMARKS1 too long", runs_past, 0, u"113"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<QsoFixture> qsos{with_remarks(u"A"_s, u"B"_s, u"C"_s), c.qso};
        Loaded loaded;
        load(loaded, qsos, fixture::build_log(qsos).dbr.size() - c.bytes_cut);
        if (c.failure.isEmpty()) {
            ASSERT_TRUE(loaded.result.ok()) << loaded.result.message().toStdString();
            EXPECT_EQ(loaded.remarks.qso_qth[2], c.qso.qth);
            EXPECT_EQ(loaded.remarks.qso_remarks1[2], c.qso.remarks1);
            EXPECT_EQ(loaded.remarks.qso_remarks2[2], c.qso.remarks2);
        } else {
            EXPECT_EQ(loaded.result.message(), expected::message_113(loaded.path));
            EXPECT_EQ(loaded.feedback.events.last(), u"abort"_s);
        }
    }
}

// The file is read a chunk at a time: entries that straddle the end of a chunk load whole.
TEST(ReadDbr, EntriesAcrossChunksLoadWhole) {
    std::vector<QsoFixture> qsos;
    for (int k = 1; k <= 1500; ++k) {
        const QString n = QString::number(k);
        qsos.push_back(k % 7 == 0 ? QsoFixture()
                                  : with_remarks(n + bytes_of(12, u'市'), n + bytes_of(50, u'r'),
                                                 bytes_of(25, u'備') + n.right(1) + u' '));
    }
    ASSERT_GT(fixture::build_log(qsos).dbr.size(), 2 * load_support::ChunkedReader::chunk_size);
    Loaded loaded;
    load(loaded, qsos);
    ASSERT_TRUE(loaded.result.ok()) << loaded.result.message().toStdString();
    int wrong = 0;
    for (int32_t k = 1; k <= 1500; ++k) {
        const QsoFixture& q = qsos[static_cast<size_t>(k - 1)];
        if (loaded.remarks.qso_qth[k] != q.qth || loaded.remarks.qso_remarks1[k] != q.remarks1 ||
            loaded.remarks.qso_remarks2[k] != q.remarks2)
            ADD_FAILURE() << "contact " << k << " (" << ++wrong << " so far)";
        if (wrong >= 5)
            break;
    }
}

// Columns sized before the load hold texts in their rows: an entry's empty text must empty
// its row, as a fresh column's empty row already is.
TEST(ReadDbr, AnEmptyTextEmptiesARowThatHeldAText) {
    Loaded loaded;
    for (Cp932Column* column :
         {&loaded.remarks.qso_qth, &loaded.remarks.qso_remarks1, &loaded.remarks.qso_remarks2}) {
        column->allocate(2);
        (*column)[1] = u"古い1"_s;
        (*column)[2] = u"古い2"_s;
    }
    load(loaded, {with_remarks(QString(), QString(), QString()),
                  with_remarks(u"新宿区"_s, QString(), u"R2"_s)});
    ASSERT_TRUE(loaded.result.ok()) << loaded.result.message().toStdString();
    const QStringList rows[] = {
        {loaded.remarks.qso_qth[1], loaded.remarks.qso_remarks1[1], loaded.remarks.qso_remarks2[1]},
        {loaded.remarks.qso_qth[2], loaded.remarks.qso_remarks1[2], loaded.remarks.qso_remarks2[2]},
    };
    EXPECT_EQ(rows[0], (QStringList{QString(), QString(), QString()}));
    EXPECT_EQ(rows[1], (QStringList{u"新宿区"_s, QString(), u"R2"_s}));
}

TEST(ReadDbr, MissingFileFailsBeforeTheProgressWindowOpens) {
    QsoTable table;
    table.allocate(1);
    QsoRemarks remarks;
    RecordingFeedback feedback;
    const QString path = u"/nonexistent/HAMLOG.DBR"_s;
    EXPECT_EQ(read_dbr(path, table, remarks, feedback).message(), expected::message_113(path));
    EXPECT_TRUE(feedback.events.isEmpty());
}

TEST(ReadDbr, ContactsWithoutEntryAreEmptyAndNotCounted) {
    std::vector<QsoFixture> qsos(150);
    for (size_t i = 0; i < qsos.size(); i += 3)
        qsos[i] = with_remarks(u"QTH%1"_s.arg(i + 1), u"R1"_s, u"R2"_s);
    Loaded loaded;
    load(loaded, qsos);
    ASSERT_TRUE(loaded.result.ok());
    EXPECT_EQ(loaded.remarks.qso_qth[1], u"QTH1"_s);
    EXPECT_EQ(loaded.remarks.qso_qth[2], QString());
    EXPECT_EQ(loaded.remarks.qso_remarks2[3], QString());
    EXPECT_EQ(loaded.remarks.qso_qth[100], u"QTH100"_s);
    // Contact 100 has an entry and writes its number; contact 200 does not exist. Only the 50
    // contacts with an entry yield.
    EXPECT_EQ(loaded.feedback.counts(), (QStringList{u"100"_s, u"150"_s}));
    EXPECT_EQ(loaded.feedback.yields, 1 + 50 + 1);
}

TEST(ReadDbr, ProgressWithEveryContactHavingAnEntry) {
    std::vector<QsoFixture> qsos(250, with_remarks(u"横浜市"_s, u"TNX"_s, QString()));
    Loaded loaded;
    load(loaded, qsos);
    ASSERT_TRUE(loaded.result.ok());
    const QStringList expected_events = {
        u"open:"_s + loaded.path + u"\r\nを読込中です。 暫くお待ち下さい。|0| /  250"_s,
        u"count:100"_s,
        u"count:200"_s,
        u"count:250"_s,
        u"close"_s,
    };
    EXPECT_EQ(loaded.feedback.events, expected_events);
    EXPECT_EQ(loaded.feedback.yields, 1 + 250 + 1);
    EXPECT_EQ(loaded.remarks.qso_qth[250], u"横浜市"_s);
}

// Contacts are counted in 32 bits: a log beyond 32767 contacts loads its remarks too.
TEST(ReadDbr, LogBeyond32767ContactsLoads) {
    std::vector<QsoFixture> qsos(32769);
    qsos[32766] = with_remarks(u"A"_s, QString(), QString());
    qsos[32767] = with_remarks(u"B"_s, QString(), QString());
    qsos[32768] = with_remarks(u"C"_s, u"last"_s, QString());
    Loaded loaded;
    load(loaded, qsos);
    ASSERT_TRUE(loaded.result.ok()) << loaded.result.message().toStdString();
    EXPECT_EQ(loaded.remarks.qso_qth[32767], u"A"_s);
    EXPECT_EQ(loaded.remarks.qso_qth[32768], u"B"_s);
    EXPECT_EQ(loaded.remarks.qso_remarks1[32769], u"last"_s);
    EXPECT_EQ(loaded.feedback.counts().last(), u"32769"_s);
}

TEST(ReadDbr, NoEntriesAtAllStillOpensAndClosesTheWindow) {
    Loaded loaded;
    load(loaded, std::vector<QsoFixture>(3));
    ASSERT_TRUE(loaded.result.ok());
    EXPECT_EQ(loaded.feedback.counts(), QStringList{u"3"_s});
    EXPECT_EQ(loaded.remarks.qso_qth.size(), 3);
}

// A caller that shows no remarks has the file checked instead: every entry is read and judged
// as the load judges it, with the same messages, progress and yields, and no text is kept.
TEST(CheckDbr, ReportsWhatTheLoadReports) {
    struct Case {
        const char* what;
        std::vector<QsoFixture> qsos;
        qsizetype dbr_cut;
        int16_t failure_number; // 0: the file is whole
    };
    QsoFixture far_away;
    far_away.dbr_pos_override = 1000000;
    QsoFixture runs_past = with_remarks(u"AB"_s, QString(), QString());
    runs_past.dbr_lengths_override = std::array<uint8_t, 3>{20, 0, 0};
    std::vector<QsoFixture> across_chunks;
    for (int k = 1; k <= 1500; ++k)
        across_chunks.push_back(k % 7 == 0 ? QsoFixture()
                                           : with_remarks(bytes_of(12, u'市'), bytes_of(50, u'r'),
                                                          bytes_of(27, u'備')));
    const Case cases[] = {
        {"entries across chunks, some contacts without one", across_chunks, -1, 0},
        {"the longest texts",
         {with_remarks(bytes_of(14, u'横'), bytes_of(27, u'備'), bytes_of(54, u'x'))},
         -1,
         0},
        {"QTH of 29 bytes", {with_remarks(bytes_of(29, u'A'), QString(), QString())}, -1, 110},
        {"REMARKS1 of 55 bytes",
         {QsoFixture(), with_remarks(QString(), bytes_of(55, u'A'), QString())},
         -1,
         111},
        {"REMARKS2 of 55 bytes", {with_remarks(QString(), QString(), bytes_of(55, u'A'))}, -1, 112},
        {"position beyond the end", {QsoFixture(), far_away}, -1, 113},
        {"text running past the end", {runs_past}, -1, 113},
        {"length bytes cut off", {with_remarks(u"AB"_s, QString(), QString())}, 17, 113},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loaded loaded;
        load(loaded, c.qsos, c.dbr_cut);
        RecordingFeedback checked;
        const Result<> check = check_dbr(loaded.path, loaded.table, checked);
        EXPECT_EQ(loaded.result.ok(), c.failure_number == 0);
        EXPECT_EQ(ruskel::testing::message_number_in(loaded.result.message()), c.failure_number);
        EXPECT_EQ(check.ok(), loaded.result.ok());
        EXPECT_EQ(check.message(), loaded.result.message());
        EXPECT_EQ(check.message_number(), loaded.result.message_number());
        EXPECT_EQ(checked.events, loaded.feedback.events);
        EXPECT_EQ(checked.yields, loaded.feedback.yields);
    }

    const QString missing = u"/nonexistent/HAMLOG.DBR"_s;
    QsoTable table;
    table.allocate(1);
    RecordingFeedback feedback;
    EXPECT_EQ(check_dbr(missing, table, feedback).message(), expected::message_113(missing));
    EXPECT_TRUE(feedback.events.isEmpty());
}

} // namespace
} // namespace ruskel
