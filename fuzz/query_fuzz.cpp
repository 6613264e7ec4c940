// SPDX-License-Identifier: MIT
// The whole of ruskel-query on a log one of whose three HAMLOG files is the input (the first
// byte says which; the other two are a small valid log): every command runs in process, the
// city-code searches and the three exports included. What must hold whatever the bytes:
// - every command ends with a status it documents, never a crash; a log that does not load
//   stops every command with 2, a log that loads stops none with it;
// - ADI parses tag by tag with the lengths counted in bytes, and holds as many records as
//   standard error says were exported;
// - ADX is well-formed XML with that many records;
// - CSV has the same number of fields in every row, one row per contact and the header.
#include "fixture/hamlog_fixture.h"
#include "fuzz_input.h"
#include "query/query_run.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using ruskel::fixture::CityFixture;
using ruskel::fixture::PackedFreq;
using ruskel::fixture::QsoFixture;

const std::array<QString, 3> file_names{u"HAMLOG.DBS"_s, u"HAMLOG.DBR"_s, u"HAMLOG.MAS"_s};

// The valid log the input goes into: ASCII texts, so that a length counted in characters and
// one counted in bytes agree on it.
std::array<QByteArray, 3> base_files() {
    QsoFixture cw;
    cw.code = u"100101"_s;
    cw.name = u"TARO"_s;
    cw.has_remarks = true;
    cw.qth = u"CHIYODA"_s;
    cw.remarks1 = u"TNX QSO"_s;
    cw.on(2002, 6, 15).at(14, 5, true);
    QsoFixture ssb;
    ssb.call = u"JH8XYZ"_s;
    ssb.code = u"0101"_s;
    ssb.packed_freq = PackedFreq{144200, 3};
    ssb.mode = u"SSB"_s;
    ssb.qsl_rcvd = u"*"_s;
    ssb.on(1999, 12, 31);
    const ruskel::fixture::LogFiles log = ruskel::fixture::build_log({cw, ssb});
    const std::vector<CityFixture> cities{
        {u"0101"_s, u"北海道札幌市"_s, {}, '4', u"さ"_s, '8'},
        {u"01001"_s, u"北海道石狩郡"_s, {}, '5', u"い"_s, '8'},
        {u"100101"_s, u"東京都千代田区"_s, {}, '6', u"ち"_s, '1'},
    };
    return {log.dbs, log.dbr, ruskel::fixture::build_master(cities)};
}

struct Run {
    int status = -1;
    QByteArray out;
    QString err;
};

QByteArray contents_of(FILE* stream) {
    std::fflush(stream);
    std::rewind(stream);
    QByteArray bytes;
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, stream)) > 0;)
        bytes.append(buffer, static_cast<qsizetype>(n));
    return bytes;
}

Run run(const QString& folder, const QStringList& arguments) {
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    if (!out || !err)
        std::abort();
    ruskel::AppData data;
    Run result;
    result.status = ruskel::run_query(arguments, folder, out, err, data);
    result.out = contents_of(out);
    result.err = QString::fromUtf8(contents_of(err));
    std::fclose(out);
    std::fclose(err);
    return result;
}

void require(bool condition) {
    if (!condition)
        std::abort();
}

// "exported N of M contacts" on standard error.
int exported_count(const QString& err) {
    static const QRegularExpression line(u"exported (\\d+) of (\\d+) contacts"_s);
    const QRegularExpressionMatch m = line.match(err);
    require(m.hasMatch());
    require(m.captured(1).toInt() <= m.captured(2).toInt());
    return m.captured(1).toInt();
}

// Records of an ADI file, read tag by tag with the lengths in bytes; empty when it does not
// parse.
std::optional<int> adi_records(const QByteArray& adi) {
    qsizetype at = adi.indexOf('<'); // the header's free text comes first
    int records = 0;
    bool header_done = false;
    while (at >= 0 && at < adi.size()) {
        while (at < adi.size() && (adi[at] == ' ' || adi[at] == '\r' || adi[at] == '\n'))
            ++at;
        if (at == adi.size())
            break;
        if (adi[at] != '<')
            return std::nullopt;
        const qsizetype close = adi.indexOf('>', at);
        if (close < 0)
            return std::nullopt;
        const QByteArray tag = adi.mid(at + 1, close - at - 1).toUpper();
        at = close + 1;
        if (tag == "EOH") {
            header_done = true;
            continue;
        }
        if (tag == "EOR") {
            if (!header_done)
                return std::nullopt;
            ++records;
            continue;
        }
        const QList<QByteArray> parts = tag.split(':');
        bool ok = false;
        const qsizetype length = parts.size() >= 2 ? parts[1].toLongLong(&ok) : -1;
        if (!ok || length < 0 || at + length > adi.size())
            return std::nullopt;
        at += length;
    }
    if (!header_done)
        return std::nullopt;
    return records;
}

std::optional<int> adx_records(const QByteArray& adx) {
    QXmlStreamReader xml(adx);
    int records = 0;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"RECORD"_s)
            ++records;
    if (xml.hasError())
        return std::nullopt;
    return records;
}

// Rows of an RFC 4180 file, or empty when a row has another number of fields than the first.
std::optional<int> csv_rows(const QByteArray& csv) {
    int rows = 0;
    int fields_in_first = -1;
    int fields = 1;
    bool quoted = false;
    for (qsizetype i = 0; i < csv.size(); ++i) {
        const char c = csv[i];
        if (quoted) {
            if (c == '"' && i + 1 < csv.size() && csv[i + 1] == '"')
                ++i;
            else if (c == '"')
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            ++fields;
        } else if (c == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n') {
            ++i;
            if (fields_in_first < 0)
                fields_in_first = fields;
            if (fields != fields_in_first)
                return std::nullopt;
            ++rows;
            fields = 1;
        }
    }
    if (quoted || fields != 1)
        return std::nullopt; // an open quote, or a last row without its line end
    return rows;
}

const std::vector<QStringList>& commands() {
    static const std::vector<QStringList> all{
        {u"load"_s},
        {u"modes"_s},
        {u"calls"_s, u"*"_s},
        {u"calls"_s, u"01*"_s, u"--item"_s, u"code"_s},
        {u"qso"_s, u"1"_s},
        {u"codes"_s, u"*"_s},
        {u"pref"_s, u"13"_s},
        {u"area"_s, u"1"_s},
        {u"work"_s, u"0101"_s},
        {u"totals"_s},
        {u"confirmations"_s},
    };
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::array<QByteArray, 3> base = base_files();
    static QTemporaryDir folder;
    ruskel::fuzz::FuzzInput input(data, size);
    const size_t replaced = input.byte() % 3;
    for (size_t f = 0; f < file_names.size(); ++f) {
        QFile file(QDir(folder.path()).filePath(file_names[f]));
        require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QByteArray bytes = f == replaced ? input.rest() : base[f];
        require(file.write(bytes) == bytes.size());
    }

    const bool loads = run(folder.path(), {u"load"_s}).status == 0;
    for (const QStringList& command : commands()) {
        const Run r = run(folder.path(), command);
        require(loads ? (r.status == 0 || r.status == 1) : r.status == 2);
    }
    const Run adi = run(folder.path(), {u"export"_s});
    const Run adx = run(folder.path(), {u"export"_s, u"--format"_s, u"adx"_s});
    const Run csv = run(folder.path(), {u"export"_s, u"--format"_s, u"csv"_s});
    for (const Run* r : {&adi, &adx, &csv})
        require(loads ? (r->status == 0 || r->status == 1) : r->status == 2);
    if (!loads)
        return 0;
    require(adi_records(adi.out) == exported_count(adi.err));
    require(adx_records(adx.out) == exported_count(adx.err));
    require(csv_rows(csv.out) == exported_count(csv.err) + 1);
    return 0;
}
