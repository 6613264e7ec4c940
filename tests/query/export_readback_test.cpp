// SPDX-License-Identifier: MIT
// ruskel-query export read back by readers the project does not write, and by one it writes
// here to read as most importers read: the ADI file by a reader that counts the bytes of each
// field (as LoTW, WSJT-X and most loggers count them) and by the adif-parser-ts package from
// the npm registry, which counts characters; the ADX file by Qt's XML reader record for record
// against the ADI file; the CSV file by Python's csv module. Every contact's fields must come
// back as the program meant to write them from the readers that count what the file holds.
#include "callsign/result_lines.h"
#include "export/export_csv.h"
#include "export/export_fields.h"
#include "fixture/hamlog_fixture.h"
#include "query/query_load.h"
#include "support/adx_records.h"
#include "support/temp_folder.h"
#include "text/cp932.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;
using ruskel::fixture::PackedFreq;
using ruskel::fixture::QsoFixture;

namespace {

using Record = std::map<QString, QString>; // field name in lower case -> value

struct ProcessRun {
    int exit_code = -1;
    QByteArray out;
    QString err;
};

ProcessRun run(const QString& program, const QStringList& arguments, const QString& folder = {}) {
    QProcess process;
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    process.waitForFinished(120000);
    ProcessRun result;
    result.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

ProcessRun run_query(const QString& folder, const QStringList& arguments) {
    return run(QString::fromUtf8(RUSKEL_QUERY_BINARY), arguments, folder);
}

QString reader(const char* name) {
    return QString::fromUtf8(RUSKEL_READERS_DIR) + u'/' + QString::fromUtf8(name);
}

QsoFixture contact(const QString& call, PackedFreq freq, const QString& mode) {
    QsoFixture q;
    q.call = call;
    q.packed_freq = freq;
    q.mode = mode;
    return q;
}

std::vector<QsoFixture> sample_log() {
    std::vector<QsoFixture> qsos{
        contact(u"JA1ABC"_s, {705000, 1}, u"CW"_s),  contact(u"K1ABC"_s, {141950, 2}, u"USB"_s),
        contact(u"JH8AAA"_s, {144200, 3}, u"FT4"_s), contact(u"JR6XYZ"_s, {435000, 3}, u"XYZ"_s),
        contact(u"JE1DEF"_s, {212000, 2}, u"RTY"_s),
    };
    qsos[0].portable = u"1"_s;
    qsos[0].code = u"100101"_s;
    qsos[0].grid_locator = u"PM95AW"_s;
    qsos[0].name = u"太郎"_s;
    qsos[0].qsl_via = u"J"_s;
    qsos[0].qsl_sent = u"*"_s;
    qsos[0].qsl_rcvd = u"*"_s;
    qsos[0].has_remarks = true;
    qsos[0].qth = u"東京都千代田区"_s;
    qsos[0].remarks1 = u"TNX QSO, 73"_s;
    qsos[0].remarks2 = u"QSLは\"JARL\"経由"_s;
    qsos[0].on(2000, 1, 1).at(5, 30, false); // Japan time: 1999-12-31 20:30 UTC
    qsos[1].name = u"JOHN"_s;
    qsos[1].grid_locator = u"FN42"_s;
    qsos[1].on(2004, 3, 1).at(3, 0, false); // 2004-02-29 18:00 UTC
    qsos[2].code = u"01001A"_s;
    qsos[2].on(2039, 1, 1).at(12, 0, true);
    qsos[3].on(1940, 6, 1).at(9, 0, false);
    qsos[3].his_rst_char = 0; // an empty report byte
    qsos[4].name = u"ﾐﾂｵ"_s;
    qsos[4].has_remarks = true;
    qsos[4].remarks1 = u"ﾘｸﾞ: IC-7300 <100W> & ANT"_s;
    return qsos;
}

std::vector<ruskel::fixture::CityFixture> master() {
    return {{u"100101"_s, u"東京都千代田区"_s, {}, '6', u"ち"_s, '1'}};
}

QString app_field(QStringView name) {
    return u"app_"_s + ruskel::adif_program_id.toString().toLower() + u'_' +
           name.toString().toLower();
}

// An ADI file as a reader sees it that takes the length of each data specifier in bytes, as
// LoTW, WSJT-X, Cloudlog and most loggers do: every value is that many bytes after its tag,
// decoded from the file's encoding; field names in lower case.
struct AdiFile {
    Record header;
    std::vector<Record> records;
};

AdiFile read_adi_counting_bytes(const QByteArray& bytes, bool cp932 = false) {
    AdiFile file;
    Record fields;
    qsizetype i = 0;
    while ((i = bytes.indexOf('<', i)) >= 0) {
        const qsizetype close = bytes.indexOf('>', i);
        if (close < 0)
            break;
        const QByteArray tag = bytes.mid(i + 1, close - i - 1).toLower();
        i = close + 1;
        if (tag == "eoh" || tag == "eor") {
            (tag == "eoh" ? file.header : file.records.emplace_back()) = fields;
            fields.clear();
            continue;
        }
        const QList<QByteArray> parts = tag.split(':');
        bool ok = false;
        const qsizetype length = parts.size() >= 2 ? parts[1].toLongLong(&ok) : 0;
        if (!ok || i + length > bytes.size()) {
            ADD_FAILURE() << "bad data specifier <" << tag.toStdString() << ">";
            break;
        }
        const QByteArray value = bytes.mid(i, length);
        fields[QString::fromLatin1(parts[0])] =
            cp932 ? ruskel::from_cp932(value) : QString::fromUtf8(value);
        i += length;
    }
    return file;
}

QByteArray file_bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ExportReadback : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ruskel::fixture::write_folder(m_folder.path(), log(), master()));
        damage();
        const ruskel::QueryOutput output{stdout, stderr};
        ASSERT_EQ(ruskel::load_for_query(m_data, m_folder.path(), {}, output).message(), QString());
    }
    virtual std::vector<QsoFixture> log() const { return sample_log(); }
    virtual void damage() {} // changes to the files written

    // What the program means to write for contact k, as the ADI reader names the fields.
    Record intended(int32_t k) const {
        const QString qth = m_data.log.remarks.qso_qth[k];
        const QString remarks1 = m_data.log.remarks.qso_remarks1[k];
        const QString remarks2 = m_data.log.remarks.qso_remarks2[k];
        ruskel::ExportRecord fields(&m_data.cities.master);
        fields.fill(m_data.log.qso_table[k], qth, remarks1, remarks2);
        Record record;
        for (const ruskel::ExportField& f : fields.fields())
            record[f.app ? app_field(f.name) : f.name.toString().toLower()] = f.value.toString();
        return record;
    }

    // Exports with the arguments given to file, returns the run.
    ProcessRun export_to(const QString& file, const QStringList& export_arguments) {
        QFile::remove(file);
        QStringList arguments{u"export"_s};
        arguments << export_arguments << u"-o"_s << file;
        return run_query(m_folder.path(), arguments);
    }

    // The ADI export as the character-counting reader adif-parser-ts reads it; empty when it
    // stops with an error.
    QJsonObject read_adi_counting_characters(const QStringList& export_arguments) {
        const QString file = m_folder.file(u"export.adi"_s);
        const ProcessRun exported = export_to(file, export_arguments);
        EXPECT_LE(exported.exit_code, 1) << exported.err.toStdString();
        const ProcessRun read = run(
            u"node"_s, {reader("read_adi.js"), QString::fromUtf8(RUSKEL_ADIF_READER_DIR), file});
        return read.exit_code == 0 ? QJsonDocument::fromJson(read.out).object() : QJsonObject();
    }

    // The ADI export as the byte-counting reader reads it.
    AdiFile read_adi(const QStringList& export_arguments) {
        const QString file = m_folder.file(u"export.adi"_s);
        const ProcessRun exported = export_to(file, export_arguments);
        EXPECT_LE(exported.exit_code, 1) << exported.err.toStdString();
        return read_adi_counting_bytes(file_bytes(file), export_arguments.contains(u"cp932"_s));
    }

    static std::vector<Record> records_of(const QJsonObject& adi) {
        std::vector<Record> records;
        for (const QJsonValue& value : adi.value(u"records"_s).toArray()) {
            Record& record = records.emplace_back();
            const QJsonObject fields = value.toObject();
            for (auto it = fields.begin(); it != fields.end(); ++it)
                record[it.key()] = it.value().toString();
        }
        return records;
    }

    ruskel::testing::TempFolder m_folder;
    ruskel::AppData m_data;
};

TEST_F(ExportReadback, AReaderCountingBytesReadsBackEveryField) {
    const AdiFile adi = read_adi({});
    EXPECT_EQ(adi.header.at(u"adif_ver"_s), u"3.1.6"_s);
    EXPECT_EQ(adi.header.at(u"programid"_s), u"RUSKEL"_s);
    EXPECT_EQ(adi.header.at(u"programversion"_s), u"1.4a"_s);
    EXPECT_EQ(adi.header.at(u"created_timestamp"_s).size(), 15);

    const std::vector<Record>& records = adi.records;
    ASSERT_EQ(records.size(), 5u);
    for (int32_t k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(records[static_cast<size_t>(k - 1)], intended(k));
    }
    // And what they hold, where the mapping matters most.
    EXPECT_EQ(records[0].at(u"call"_s), u"JA1ABC/1"_s);
    EXPECT_EQ(records[0].at(u"qso_date"_s), u"19991231"_s);
    EXPECT_EQ(records[0].at(u"time_on"_s), u"2030"_s);
    EXPECT_EQ(records[0].at(u"name"_s), u"太郎"_s);
    EXPECT_EQ(records[0].at(u"qth"_s), u"東京都千代田区"_s);
    EXPECT_EQ(records[0].at(u"notes"_s), u"QSLは\"JARL\"経由"_s);
    EXPECT_EQ(records[0].at(u"state"_s), u"10"_s);
    EXPECT_EQ(records[0].at(u"cnty"_s), u"100101"_s); // the ward's number
    EXPECT_EQ(records[0].at(u"dxcc"_s), u"339"_s);
    EXPECT_EQ(records[0].at(u"qsl_sent_via"_s), u"B"_s); // J: the bureau
    EXPECT_EQ(records[0].count(u"qsl_via"_s), 0u);
    EXPECT_EQ(records[1].at(u"qso_date"_s), u"20040229"_s);
    EXPECT_EQ(records[1].at(u"submode"_s), u"USB"_s);
    EXPECT_EQ(records[1].count(u"dxcc"_s), 0u); // no code, no entity
    EXPECT_EQ(records[2].at(u"qso_date"_s), u"20390101"_s);
    EXPECT_EQ(records[2].at(u"mode"_s), u"MFSK"_s);
    EXPECT_EQ(records[2].at(u"state"_s), u"01"_s);
    EXPECT_EQ(records[2].count(u"cnty"_s), 0u); // a town the master does not hold
    EXPECT_EQ(records[3].at(u"qso_date"_s), u"19400601"_s);
    EXPECT_EQ(records[3].count(u"mode"_s), 0u);
    EXPECT_EQ(records[3].at(app_field(u"MODE")), u"XYZ"_s);
    EXPECT_EQ(records[3].at(u"rst_sent"_s), u"59"_s);
    EXPECT_EQ(records[4].at(u"name"_s), u"ﾐﾂｵ"_s);
    EXPECT_EQ(records[4].at(u"comment"_s), u"ﾘｸﾞ: IC-7300 <100W> & ANT"_s);
}

TEST_F(ExportReadback, AReaderCountingCharactersGetsAsciiRecordsAndRunsOverJapaneseOnes) {
    // ASCII-only records: both readers agree.
    const QJsonObject ascii = read_adi_counting_characters({u"K1*"_s});
    const std::vector<Record> ascii_records = records_of(ascii);
    ASSERT_EQ(ascii_records.size(), 1u);
    EXPECT_EQ(ascii_records[0], read_adi({u"K1*"_s}).records[0]);

    // A Japanese name: the reader takes as many characters as the name has bytes, so it gets
    // the name with the start of the next field, and loses that field.
    const std::vector<Record> japanese = records_of(read_adi_counting_characters({u"JA1*"_s}));
    ASSERT_EQ(japanese.size(), 1u);
    const QString name = japanese[0].at(u"name"_s);
    EXPECT_TRUE(name.startsWith(u"太郎"_s)) << name.toStdString();
    EXPECT_NE(name, u"太郎"_s);
    EXPECT_EQ(japanese[0].count(u"qth"_s), 0u);
    EXPECT_EQ(read_adi({u"JA1*"_s}).records[0].at(u"name"_s), u"太郎"_s);

    // Where the text that it runs into holds a "<", it stops with an error.
    EXPECT_TRUE(read_adi_counting_characters({u"JE1*"_s}).isEmpty());
}

// An ADX record with its _INTL fields and APP elements named as their ADI twins.
std::vector<Record> adx_records(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    return ruskel::testing::adx_records(
        xml, [](QStringView element, const QXmlStreamAttributes& attributes) -> QString {
            QString name = element.toString().toLower();
            if (name == u"app"_s) {
                EXPECT_EQ(attributes.value(u"PROGRAMID"_s), ruskel::adif_program_id);
                return app_field(attributes.value(u"FIELDNAME"_s));
            }
            if (name.endsWith(u"_intl"_s))
                name.chop(5);
            return name;
        });
}

TEST_F(ExportReadback, TheAdxFileHoldsTheSameRecordsAsTheAdiFile) {
    const std::vector<Record> adi = read_adi({}).records;
    const QString adx = m_folder.file(u"export.adx"_s);
    const ProcessRun exported =
        run_query(m_folder.path(), {u"export"_s, u"--format"_s, u"adx"_s, u"-o"_s, adx});
    ASSERT_EQ(exported.exit_code, 0) << exported.err.toStdString();
    const std::vector<Record> records = adx_records(adx);
    ASSERT_EQ(records.size(), adi.size());
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(records[i], adi[i]) << "record " << i + 1;
}

TEST_F(ExportReadback, PythonsCsvModuleReadsBackTheDetailTextsAndUtc) {
    const QString csv = m_folder.file(u"export.csv"_s);
    const ProcessRun exported =
        run_query(m_folder.path(), {u"export"_s, u"--format"_s, u"csv"_s, u"-o"_s, csv});
    ASSERT_EQ(exported.exit_code, 0) << exported.err.toStdString();
    const ProcessRun read = run(u"python3"_s, {reader("read_csv.py"), csv});
    ASSERT_EQ(read.exit_code, 0) << read.err.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(read.out).array();
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[0].toVariant().toStringList(), ruskel::csv_columns());
    for (int32_t k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        QStringList expected;
        const ruskel::QsoRemarks& remarks = m_data.log.remarks;
        for (const QString& text :
             ruskel::detail_texts(m_data.log.qso_table[k], remarks.qso_qth[k],
                                  remarks.qso_remarks1[k], remarks.qso_remarks2[k]))
            expected.append(ruskel::export_text(text));
        const ruskel::DecodedQso qso = ruskel::decoded(m_data.log.qso_table[k]);
        const ruskel::UtcDateTime utc = ruskel::utc_date_time(qso.date.view(), qso.time.view());
        expected.append(utc.readable_date());
        expected.append(utc.readable_time());
        EXPECT_EQ(rows[k].toVariant().toStringList(), expected);
    }
    EXPECT_EQ(rows[1].toArray()[0].toString(), u"JA1ABC /1"_s);
    EXPECT_EQ(rows[1].toArray()[12].toString(), u"TNX QSO, 73"_s);
    EXPECT_EQ(rows[1].toArray()[16].toString(), u"1999-12-31"_s);
}

TEST_F(ExportReadback, TheKeywordAndConditionsChooseTheContactsAsCallsDoes) {
    struct Case {
        QStringList arguments;
        QStringList calls;
    };
    const std::vector<Case> cases{
        {{u"J*"_s}, {u"JA1ABC/1"_s, u"JH8AAA"_s, u"JR6XYZ"_s, u"JE1DEF"_s}},
        {{u"--band1"_s, u"3"_s, u"--band2"_s, u"3"_s}, {u"JA1ABC/1"_s}},
        {{u"*"_s, u"--date-relation"_s, u"after"_s, u"--date"_s, u"2000-01-01"_s},
         {u"JA1ABC/1"_s, u"K1ABC"_s, u"JH8AAA"_s, u"JE1DEF"_s}}, // the last dated 02-01-01
        {{u"--mode"_s, u"FT4"_s}, {u"JH8AAA"_s}},
        {{u"W1*"_s}, {}}, // an empty export
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        QStringList calls;
        for (const Record& record : read_adi(c.arguments).records)
            calls.append(record.at(u"call"_s));
        EXPECT_EQ(calls, c.calls);
    }
    EXPECT_EQ(run_query(m_folder.path(), {u"export"_s, u"W1*"_s}).exit_code, 1);
}

TEST_F(ExportReadback, CodePage932IsReadBackThroughCodePage932) {
    const QString adi = m_folder.file(u"export.adi"_s);
    ASSERT_EQ(export_to(adi, {u"--encoding"_s, u"cp932"_s}).exit_code, 0);
    const QByteArray bytes = file_bytes(adi);
    EXPECT_TRUE(bytes.contains(ruskel::to_cp932(u"<NAME:4>太郎 <QTH:14>東京都千代田区 ")));
    EXPECT_FALSE(bytes.contains(u"太郎"_s.toUtf8()));
    const AdiFile file = read_adi_counting_bytes(bytes, true);
    ASSERT_EQ(file.records.size(), 5u);
    for (int32_t k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(file.records[static_cast<size_t>(k - 1)], intended(k));
    }
    EXPECT_EQ(file.records[4].at(u"name"_s), u"ﾐﾂｵ"_s); // one byte a half-width kana

    // CSV: the same text as the UTF-8 file, in code page 932.
    const QString utf8_csv = m_folder.file(u"utf8.csv"_s);
    const QString cp932_csv = m_folder.file(u"cp932.csv"_s);
    ASSERT_EQ(export_to(utf8_csv, {u"--format"_s, u"csv"_s}).exit_code, 0);
    ASSERT_EQ(
        export_to(cp932_csv, {u"--format"_s, u"csv"_s, u"--encoding"_s, u"cp932"_s}).exit_code, 0);
    const QByteArray sjis = file_bytes(cp932_csv);
    EXPECT_NE(sjis, file_bytes(utf8_csv));
    EXPECT_EQ(ruskel::from_cp932(sjis), QString::fromUtf8(file_bytes(utf8_csv)));
}

TEST_F(ExportReadback, TheByteOrderMarkStartsTheCsvFileForExcel) {
    const QString plain = m_folder.file(u"plain.csv"_s);
    const QString marked = m_folder.file(u"marked.csv"_s);
    ASSERT_EQ(export_to(plain, {u"--format"_s, u"csv"_s}).exit_code, 0);
    ASSERT_EQ(export_to(marked, {u"--format"_s, u"csv"_s, u"--bom"_s}).exit_code, 0);
    const QByteArray bytes = file_bytes(marked);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(bytes.mid(3), file_bytes(plain));
    EXPECT_FALSE(file_bytes(plain).startsWith("\xEF"));
    // Only a UTF-8 CSV file has the mark; ADIF and code page 932 do not take it.
    for (const QStringList& misfit :
         {QStringList{u"--bom"_s}, QStringList{u"--format"_s, u"adx"_s, u"--bom"_s},
          QStringList{u"--format"_s, u"csv"_s, u"--encoding"_s, u"cp932"_s, u"--bom"_s},
          QStringList{u"--format"_s, u"adx"_s, u"--encoding"_s, u"cp932"_s},
          QStringList{u"--format"_s, u"csv"_s, u"--station-call"_s, u"JA1XYZ"_s},
          QStringList{u"--encoding"_s, u"latin1"_s}}) {
        SCOPED_TRACE(misfit.join(u' ').toStdString());
        EXPECT_EQ(export_to(m_folder.file(u"misfit"_s), misfit).exit_code, 64);
        EXPECT_FALSE(QFile::exists(m_folder.file(u"misfit"_s)));
    }
}

// Calls in full-width letters and in kana, and a name whose bytes are no code page 932 text.
class ExportChoices : public ExportReadback {
protected:
    std::vector<QsoFixture> log() const override {
        std::vector<QsoFixture> qsos{contact(u"ＪＡ1AB"_s, {705000, 1}, u"CW"_s),
                                     contact(u"ｱｲｳ"_s, {705000, 1}, u"CW"_s),
                                     contact(u"JA2ABC"_s, {144200, 3}, u"FM"_s)};
        qsos[2].name = u"ABCD"_s;
        return qsos;
    }
    // The name of the third contact: a lead byte with no second byte ("AB", 0x81, a blank).
    void damage() override {
        QFile dbs(m_folder.file(u"HAMLOG.DBS"_s));
        ASSERT_TRUE(dbs.open(QIODevice::ReadWrite));
        ASSERT_TRUE(dbs.seek(449 + 58 * 2 + 30 + 2));
        ASSERT_EQ(dbs.write("\x81 ", 2), 2);
    }
};

TEST_F(ExportChoices, ACallIsNarrowedOrKeptAsideAndNamedOnStandardError) {
    const QString file = m_folder.file(u"export.adi"_s);
    const ProcessRun exported =
        export_to(file, {u"--station-call"_s, u"ja1xyz"_s, u"--operator"_s, u"ＪＡ１ＯＰ"_s});
    ASSERT_EQ(exported.exit_code, 0) << exported.err.toStdString();
    const std::vector<Record> records = read_adi_counting_bytes(file_bytes(file)).records;
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].at(u"call"_s), u"JA1AB"_s);
    EXPECT_EQ(records[1].count(u"call"_s), 0u);
    EXPECT_EQ(records[1].at(app_field(u"CALL")), u"ｱｲｳ"_s);
    EXPECT_EQ(records[2].at(u"call"_s), u"JA2ABC"_s);
    for (const Record& record : records) {
        EXPECT_EQ(record.at(u"station_callsign"_s), u"JA1XYZ"_s);
        EXPECT_EQ(record.at(u"operator"_s), u"JA1OP"_s);
    }
    const QStringList called =
        exported.err.split(u'\n').filter(u"APP_RUSKEL_CALL"_s, Qt::CaseSensitive);
    ASSERT_EQ(called.size(), 1) << exported.err.toStdString();
    EXPECT_TRUE(called[0].contains(u"contact 2"_s)) << called[0].toStdString();
    EXPECT_EQ(run_query(m_folder.path(), {u"export"_s, u"--station-call"_s, u"ｱｲｳ"_s}).exit_code,
              64);
}

TEST_F(ExportChoices, ATextCodePage932CannotHoldIsRefusedAndNothingWritten) {
    const QString file = m_folder.file(u"export.adi"_s);
    for (const QStringList& format : {QStringList{}, QStringList{u"--format"_s, u"csv"_s}}) {
        SCOPED_TRACE(format.join(u' ').toStdString());
        const ProcessRun refused =
            export_to(file, format + QStringList{u"--encoding"_s, u"cp932"_s});
        EXPECT_EQ(refused.exit_code, 3);
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_TRUE(refused.err.contains(u"contact 3 (JA2ABC)"_s)) << refused.err.toStdString();
        EXPECT_TRUE(refused.err.contains(u"code page 932"_s));
        // Nor anything to standard output.
        const ProcessRun to_stdout =
            run_query(m_folder.path(),
                      QStringList{u"export"_s} + format + QStringList{u"--encoding"_s, u"cp932"_s});
        EXPECT_EQ(to_stdout.exit_code, 3);
        EXPECT_TRUE(to_stdout.out.isEmpty());
    }
    // In UTF-8 the text is written as it was read, its damage shown by U+FFFD.
    ASSERT_EQ(export_to(file, {}).exit_code, 0);
    const std::vector<Record> records = read_adi_counting_bytes(file_bytes(file)).records;
    ASSERT_EQ(records.size(), 3u);
    EXPECT_TRUE(records[2].at(u"name"_s).contains(QChar(0xFFFD)));
}

} // namespace
