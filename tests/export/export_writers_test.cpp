// SPDX-License-Identifier: MIT
// The three export writers on small tables, and the file that an export writes whole or not
// at all.
#include "export/export_adif.h"
#include "export/export_csv.h"
#include "export/export_file.h"
#include "support/adx_records.h"
#include "support/temp_folder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTimeZone>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;
using namespace ruskel;

namespace {

// A small log held in memory, exported whole.
struct SmallLog {
    QsoTable table;
    QsoRemarks remarks;
    OneBased<int32_t> index;

    explicit SmallLog(int32_t count) {
        table.allocate(count);
        remarks.qso_qth.allocate(count);
        remarks.qso_remarks1.allocate(count);
        remarks.qso_remarks2.allocate(count);
        index.allocate(count);
        for (int32_t k = 1; k <= count; ++k) {
            index[k] = k;
            table[k].date = u"02-06-15"_s;
            table[k].time = u"14:05J"_s;
        }
    }
    ExportContacts contacts() const { return {table, remarks, index, index.size()}; }
};

const ExportHeader header{u"1.4a"_s, u"20261220 123456"_s};

template <typename Write> QByteArray written(Write write, const ExportContacts& contacts) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(write(buffer, contacts));
    return buffer.data();
}

QByteArray adi_of(const ExportContacts& contacts) {
    return written([](QIODevice& d, const ExportContacts& c) { return write_adi(d, header, c); },
                   contacts);
}
QByteArray adx_of(const ExportContacts& contacts) {
    return written([](QIODevice& d, const ExportContacts& c) { return write_adx(d, header, c); },
                   contacts);
}
QByteArray csv_of(const ExportContacts& contacts) {
    return written([](QIODevice& d, const ExportContacts& c) { return write_csv(d, c); }, contacts);
}

TEST(AdiLength, CountsTheBytesOfTheFilesEncoding) {
    struct Case {
        QString text;
        qsizetype utf8;
        qsizetype cp932;
    };
    const std::vector<Case> cases{
        {u""_s, 0, 0},
        {u"JA1ABC"_s, 6, 6},
        {u"太郎"_s, 6, 4},         // two characters
        {u"ﾐﾂｵ 様"_s, 13, 6},      // half-width kana: three bytes in UTF-8, one in cp932
        {u"\u00E9"_s, 2, 1},       // é: two bytes in UTF-8 (cp932 has none: "?")
        {u"\U00020BB7野"_s, 7, 3}, // one character in two UTF-16 units, four bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(adi_length(c.text), c.utf8);
        EXPECT_EQ(adi_length(c.text), c.text.toUtf8().size());
        EXPECT_EQ(adi_length(c.text, ExportEncoding::cp932), c.cp932);
    }
}

TEST(AdiExport, HeaderThenOneRecordALineWithByteLengths) {
    SmallLog log(1);
    log.table[1].call = u"JA1ABC"_s;
    log.table[1].name = u"太郎"_s;
    log.remarks.qso_qth[1] = u"東京都"_s;
    const QString adi = QString::fromUtf8(adi_of(log.contacts()));
    const QStringList lines = adi.split(u'\n');
    ASSERT_EQ(lines.size(), 4) << adi.toStdString();
    EXPECT_FALSE(lines[0].startsWith(u'<')); // header text, so that readers see a header
    EXPECT_EQ(lines[1], u"<ADIF_VER:5>3.1.6 <PROGRAMID:6>RUSKEL <PROGRAMVERSION:4>1.4a "
                        u"<CREATED_TIMESTAMP:15>20261220 123456 <EOH>"_s);
    EXPECT_TRUE(lines[2].startsWith(u"<CALL:6>JA1ABC <QSO_DATE:8>20020615 <TIME_ON:4>0505 "_s))
        << lines[2].toStdString();
    EXPECT_TRUE(lines[2].contains(u"<NAME:6>太郎 <QTH:9>東京都 "_s)) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].endsWith(u"<EOR>"_s));
    EXPECT_EQ(lines[3], QString());
}

TEST(AdifTimestamp, IsWrittenInUtc) {
    const QDateTime tokyo(QDate(2026, 12, 20), QTime(8, 5, 9), QTimeZone(9 * 3600));
    EXPECT_EQ(adif_timestamp(tokyo), u"20261219 230509"_s);
}

// The fields of each ADX record, with an application-defined field named APP_<id>_<name> as
// in ADI and its type, so that a record reads like its ADI twin.
std::vector<std::map<QString, QString>> adx_records(const QByteArray& adx) {
    QXmlStreamReader xml(adx);
    return ruskel::testing::adx_records(
        xml, [](QStringView element, const QXmlStreamAttributes& a) -> QString {
            if (element != u"APP"_s)
                return element.toString();
            return u"APP_"_s + a.value(u"PROGRAMID"_s).toString() + u'_' +
                   a.value(u"FIELDNAME"_s).toString() + u':' + a.value(u"TYPE"_s).toString();
        });
}

TEST(AdxExport, JapaneseTextGoesToTheIntlFieldsAndMarkupIsEscaped) {
    SmallLog log(2);
    log.table[1].call = u"JA1ABC"_s;
    log.table[1].name = u"太郎"_s;
    log.table[1].code = u"ｺｰﾄﾞ"_s;
    log.remarks.qso_remarks1[1] = u"A&B <ok> \"x\""_s;
    log.table[2].call = u"K1ABC"_s;
    log.table[2].name = u"JOHN"_s;
    const auto records = adx_records(adx_of(log.contacts()));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].at(u"NAME_INTL"_s), u"太郎"_s);
    EXPECT_EQ(records[0].count(u"NAME"_s), 0u);
    EXPECT_EQ(records[0].at(u"COMMENT"_s), u"A&B <ok> \"x\""_s);
    EXPECT_EQ(records[0].at(u"APP_RUSKEL_CODE:I"_s), u"ｺｰﾄﾞ"_s);
    EXPECT_EQ(records[0].at(u"APP_RUSKEL_DATE:S"_s), u"02-06-15"_s);
    EXPECT_EQ(records[1].at(u"NAME"_s), u"JOHN"_s);
    EXPECT_EQ(records[1].count(u"NAME_INTL"_s), 0u);
}

// The text of the header element name of an ADX file.
QString adx_header_text(const QByteArray& adx, QStringView name) {
    QXmlStreamReader xml(adx);
    QString text = u"(none)"_s;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == name)
            text = xml.readElementText();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return text;
}

// Every text reads back as it was written, the five markup characters and a CR included; a
// character XML cannot hold at all reads back as U+FFFD instead of breaking the file. The
// header's version text carries any character; a remarks text is what its column holds.
TEST(AdxExport, EveryTextReadsBackThroughAnXmlReader) {
    struct Case {
        QString text;
        QString read_back;
    };
    const std::vector<Case> cases{
        {u"a&b<c>d\"e\'f"_s, u"a&b<c>d\"e\'f"_s},
        {u"&amp; &lt;"_s, u"&amp; &lt;"_s},
        {u"]]> <![CDATA[x"_s, u"]]> <![CDATA[x"_s},
        {u"two\r\nlines\tand\ra CR"_s, u"two\r\nlines\tand\ra CR"_s},
        {u"森&林 \'ｱ\' <>"_s, u"森&林 \'ｱ\' <>"_s},
        {u"bell\u0007 nul"_s + QChar(u'\0') + u"end"_s, u"bell\uFFFD nul\uFFFDend"_s},
        {u"not a character \uFFFE\uFFFF"_s, u"not a character \uFFFD\uFFFD"_s},
        {u"lone "_s + QChar(0xD800) + u" surrogate"_s, u"lone \uFFFD surrogate"_s},
        {u"outside 𠮷"_s, u"outside 𠮷"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        SmallLog log(1);
        log.table[1].call = u"JA1ABC"_s;
        log.remarks.qso_remarks1[1] = c.text;
        const ExportHeader with_text{c.text, header.created_timestamp};
        QByteArray adx;
        QBuffer device(&adx);
        ASSERT_TRUE(device.open(QIODevice::WriteOnly));
        ASSERT_TRUE(write_adx(device, with_text, log.contacts()));
        EXPECT_TRUE(adx.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ADX>\n"));
        EXPECT_EQ(adx_header_text(adx, u"PROGRAMVERSION"), c.read_back);
        const auto records = adx_records(adx);
        ASSERT_EQ(records.size(), 1u);
        // Every field of the record, under the name adx_records gives it, holds its value.
        const ExportContacts contacts = log.contacts();
        ExportRecord expected(contacts.master, contacts.station);
        fill_record(expected, contacts, 1);
        ASSERT_EQ(records[0].size(), expected.fields().size());
        for (const ExportField& f : expected.fields()) {
            const QString name =
                f.app ? u"APP_RUSKEL_"_s + f.name.toString() + (f.ascii ? u":S"_s : u":I"_s)
                : f.intl && !f.ascii ? f.name.toString() + u"_INTL"_s
                                     : f.name.toString();
            const auto field = records[0].find(name);
            ASSERT_NE(field, records[0].end()) << name.toStdString();
            EXPECT_EQ(field->second, f.value.toString()) << name.toStdString();
        }
        EXPECT_TRUE(records[0].contains(u"COMMENT"_s) || records[0].contains(u"COMMENT_INTL"_s));
        EXPECT_EQ(records[0].at(u"CALL"_s), u"JA1ABC"_s);
    }
}

TEST(CsvField, QuotesOnlyWhatRfc4180Asks) {
    struct Case {
        QString text;
        QString field;
    };
    const std::vector<Case> cases{
        {u"JA1ABC /1"_s, u"JA1ABC /1"_s},
        {u"太郎"_s, u"太郎"_s},
        {u"a,b"_s, u"\"a,b\""_s},
        {u"say \"hi\""_s, u"\"say \"\"hi\"\"\""_s},
        {u"two\r\nlines"_s, u"\"two\r\nlines\""_s},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(csv_field(c.text), c.field) << c.text.toStdString();
}

TEST(CsvExport, HeaderRowThenOneRowPerContactWithTheUtcDateAndTime) {
    SmallLog log(1);
    log.table[1].call = u"JA1ABC"_s;
    log.table[1].portable = u"/1"_s;
    log.table[1].name = u"太郎"_s;
    log.remarks.qso_remarks1[1] = u"59, tnx"_s;
    const QString csv = QString::fromUtf8(csv_of(log.contacts()));
    const QStringList rows = csv.split(u"\r\n"_s);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], csv_columns().join(u','));
    EXPECT_EQ(rows[1], u"JA1ABC /1,02-06-15,14:05J,,,,,,,太郎,,,\"59, tnx\",,,,2002-06-15,05:05"_s);
    EXPECT_EQ(rows[2], QString());
}

TEST(EmptyExport, EveryFormatWritesItsFrameWithoutRecords) {
    const SmallLog log(0);
    const QString adi = QString::fromUtf8(adi_of(log.contacts()));
    EXPECT_TRUE(adi.endsWith(u"<EOH>\n"_s));
    EXPECT_FALSE(adi.contains(u"<EOR>"_s));
    const QByteArray adx = adx_of(log.contacts());
    EXPECT_TRUE(adx_records(adx).empty());
    EXPECT_TRUE(adx.contains("<RECORDS/>") || adx.contains("<RECORDS></RECORDS>")) << adx.data();
    EXPECT_EQ(QString::fromUtf8(csv_of(log.contacts())), csv_columns().join(u',') + u"\r\n"_s);
}

// A device that takes the first bytes and then fails, as a full disk does.
class FailingDevice : public QIODevice {
public:
    explicit FailingDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override {
        if (size > m_room)
            return -1;
        m_room -= size;
        return size;
    }

private:
    qint64 m_room;
};

TEST(ExportWriters, ReportAFailedWrite) {
    SmallLog log(3000); // more than one write chunk
    for (int32_t k = 1; k <= 3000; ++k)
        log.remarks.qso_remarks1[k] = u"a remarks line long enough to fill the chunks"_s;
    FailingDevice adi(1000);
    EXPECT_FALSE(write_adi(adi, header, log.contacts()));
    FailingDevice adx(1000);
    EXPECT_FALSE(write_adx(adx, header, log.contacts()));
    FailingDevice csv(1000);
    EXPECT_FALSE(write_csv(csv, log.contacts()));
}

QStringList listing(const ruskel::testing::TempFolder& folder) {
    return QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const auto write_partly_then_fail = [](QIODevice& out) {
    out.write("<CALL:6>JA1ABC ");
    return false; // the write that failed half-way
};
const auto write_whole = [](QIODevice& out) { return out.write("whole\n") == 6; };

TEST(ExportFile, AFailedWriteLeavesNoPartialFileAndKeepsTheOldOne) {
    ruskel::testing::TempFolder folder;
    const QString path = folder.file(u"log.adi"_s);
    EXPECT_FALSE(save_export_file(path, {}, false, write_partly_then_fail).ok());
    EXPECT_TRUE(listing(folder).isEmpty()) << listing(folder).join(u' ').toStdString();

    folder.write(u"log.adi"_s, "old\n");
    EXPECT_FALSE(save_export_file(path, {}, true, write_partly_then_fail).ok());
    EXPECT_EQ(contents(path), "old\n");
    EXPECT_EQ(listing(folder), QStringList{u"log.adi"_s});

    EXPECT_EQ(save_export_file(path, {}, true, write_whole).message(), QString());
    EXPECT_EQ(contents(path), "whole\n");
    EXPECT_EQ(listing(folder), QStringList{u"log.adi"_s});
}

TEST(ExportFile, RefusesExistingFilesWithoutForceAndDataFilesAlways) {
    ruskel::testing::TempFolder folder;
    folder.write(u"old.csv"_s, "old\n");
    folder.write(u"HAMLOG.DBS"_s, "log");
    folder.write(u"mylog.dat"_s, "log");
    QDir(folder.path()).mkdir(u"sub"_s);
    const QStringList data_files{folder.file(u"mylog.dat"_s)};
    struct Case {
        QString name;
        bool force;
        bool refused;
    };
    const std::vector<Case> cases{
        {u"new.adi"_s, false, false},        {u"old.csv"_s, false, true},
        {u"old.csv"_s, true, false},         {u"HAMLOG.DBS"_s, true, true},
        {u"hamlog.dbr"_s, true, true},       {u"mylog.dat"_s, true, true},
        {u"sub/../mylog.dat"_s, true, true}, {u"sub"_s, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(!check_export_target(folder.file(c.name), data_files, c.force).ok(), c.refused);
    }
    EXPECT_FALSE(
        save_export_file(folder.file(u"HAMLOG.DBS"_s), data_files, true, write_whole).ok());
    EXPECT_EQ(contents(folder.file(u"HAMLOG.DBS"_s)), "log");
}

} // namespace
