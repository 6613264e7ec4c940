// SPDX-License-Identifier: MIT
// Writes the seed inputs of every fuzz target into the folder given, one sub-folder per target,
// from files built by the fixture writer: small, valid cases the fuzzer then mutates.
#include "fixture/hamlog_fixture.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;
using ruskel::fixture::CityFixture;
using ruskel::fixture::PackedFreq;
using ruskel::fixture::QsoFixture;

namespace {

bool write_seed(const QString& folder, const QString& target, const QString& name,
                const QByteArray& bytes) {
    const QString dir = QDir(folder).filePath(target);
    QDir().mkpath(dir);
    QFile file(QDir(dir).filePath(name));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

std::vector<QsoFixture> sample_contacts() {
    QsoFixture cw;
    cw.call = u"JA1ABC"_s;
    cw.portable = u"1"_s;
    cw.code = u"100101"_s;
    cw.name = u"太郎"_s;
    cw.has_remarks = true;
    cw.qth = u"東京都千代田区"_s;
    cw.remarks1 = u"TNX QSO"_s;
    cw.on(2002, 6, 15).at(14, 5, true);
    QsoFixture ssb;
    ssb.call = u"JH8XYZ"_s;
    ssb.packed_freq = PackedFreq{144200, 3};
    ssb.mode = u"SSB"_s;
    ssb.on(1999, 12, 31);
    QsoFixture text_freq;
    text_freq.packed_freq.reset();
    text_freq.freq_text = u"7.05"_s;
    text_freq.mode = u"ssb"_s;
    text_freq.has_remarks = true;
    text_freq.remarks2 = u"ﾃｽﾄ"_s;
    return {cw, ssb, text_freq};
}

std::vector<CityFixture> sample_cities() {
    return {
        {u"0101"_s, u"北海道札幌市"_s, {}, '4', u"さ"_s, '8'},
        {u"01001"_s, u"北海道石狩郡"_s, {}, '5', u"い"_s, '8'},
        {u"01001A"_s, u"北海道石狩郡当別町"_s, {}, '7', u"と"_s, '8'},
        {u"100101"_s, u"東京都千代田区"_s, {}, '6', u"ち"_s, '1'},
        {u"1101"_s, u"神奈川県横浜市"_s, u"＊"_s, '4', u"よ"_s, '1'},
        {u"4701"_s, u"沖縄県那覇市"_s, {}, '4', u"な"_s, '6'},
        {u"00"_s, u"どこでもない"_s, {}, '8', u"ど"_s, '0'},
    };
}

QByteArray with_prefix(const QByteArray& prefix, const QByteArray& body) {
    return prefix + body;
}

// The DBR positions the QSO file gives its contacts, as the remarks target reads them.
QByteArray positions_of(const QByteArray& dbs, int contacts) {
    QByteArray out(1, static_cast<char>(contacts));
    for (int i = 0; i < contacts; ++i) {
        const qsizetype at = 449 + 58 * i + 54;
        for (int b = 3; b >= 0; --b)
            out.append(dbs[at + b]);
    }
    return out;
}

QByteArray utf16(const QString& text) {
    QByteArray out;
    for (QChar c : text) {
        out.append(static_cast<char>(c.unicode() & 0xFF));
        out.append(static_cast<char>(c.unicode() >> 8));
    }
    return out;
}

// The pattern target maps each byte to one character of its alphabet.
QByteArray pattern_seed(const QString& pattern, const QString& target) {
    static const QString alphabet = u"AB01?*#[]!-Zｱ東\u3000\uFFFF"_s;
    QByteArray out(1, static_cast<char>(pattern.size()));
    for (QChar c : pattern + target)
        out.append(static_cast<char>(std::max<qsizetype>(0, alphabet.indexOf(c))));
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ruskel_fuzz_seeds FOLDER\n");
        return 64;
    }
    const QString folder = QFile::decodeName(argv[1]);
    bool ok = true;

    const ruskel::fixture::LogFiles log = ruskel::fixture::build_log(sample_contacts());
    const QByteArray capacity(1, 10);
    ok &= write_seed(folder, u"read_dbs"_s, u"three_contacts"_s, with_prefix(capacity, log.dbs));
    ok &= write_seed(folder, u"read_dbs"_s, u"one_contact"_s,
                     with_prefix(capacity, ruskel::fixture::build_log({QsoFixture{}}).dbs));
    ok &= write_seed(folder, u"read_dbs"_s, u"bad_length"_s, with_prefix(capacity, log.dbs + "x"));

    ok &=
        write_seed(folder, u"read_dbr"_s, u"three_contacts"_s, positions_of(log.dbs, 3) + log.dbr);

    ok &= write_seed(folder, u"read_mas"_s, u"mas"_s,
                     QByteArray("\x00\x08\x08\x08\x08\x08\x08", 7) +
                         ruskel::fixture::build_master(sample_cities()));
    ok &= write_seed(folder, u"read_mas"_s, u"mst"_s,
                     QByteArray("\x01\x08\x08\x08\x08\x08\x08", 7) +
                         ruskel::fixture::build_master(sample_cities(), true));

    ok &= write_seed(folder, u"pattern"_s, u"star_list"_s, pattern_seed(u"*[A-Z]1*"_s, u"ZA1B"_s));
    ok &= write_seed(folder, u"pattern"_s, u"negated"_s, pattern_seed(u"[!0-1]#?"_s, u"A01"_s));
    ok &= write_seed(folder, u"pattern"_s, u"literal"_s, pattern_seed(u"AB01"_s, u"AB01"_s));

    for (const QString& keyword : {u"ja1abc"_s, u"ＪＡ１ＡＢＣ"_s, u"ガギグパ"_s, u"ｶﾞ東　*"_s})
        ok &= write_seed(folder, u"keyword"_s, QString::number(qHash(keyword)), utf16(keyword));

    return ok ? 0 : 1;
}
