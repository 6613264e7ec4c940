// SPDX-License-Identifier: MIT
// Writes the seed inputs of every fuzz target into the folder given, one sub-folder per target,
// from files built by the fixture writer: small, valid cases the fuzzer then mutates.
#include "fixture/hamlog_fixture.h"
#include "settings/state_file.h"
#include "text/cp932.h"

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

// The state file of a first run, as the program writes it.
QByteArray default_state_file() {
    ruskel::FormLayout layout;
    int16_t first_run_done = 1;
    ruskel::SearchConditions conditions;
    int16_t pref_index = 10;
    QString reading_initial;
    int16_t log_visible = 1;
    const ruskel::StateFileTargets targets{layout,     first_run_done,  conditions,
                                           pref_index, reading_initial, log_visible};
    ruskel::default_setting(targets, u"2026-12-20", 10);
    conditions.mode_filter = u"CW"_s;
    return ruskel::state_file_bytes(
        u"Ruskel Browser / RUSKEL.EXE Ver.1.4a"_s,
        ruskel::StateFileSource{layout, conditions, pref_index, reading_initial, log_visible});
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

    int n = 0;
    for (const QString& keyword : {u"ja1abc"_s, u"ＪＡ１ＡＢＣ"_s, u"ガギグパ"_s, u"ｶﾞ東　*"_s})
        ok &= write_seed(folder, u"keyword"_s, u"keyword"_s + QString::number(++n), utf16(keyword));

    const QString cfg_lines[] = {
        u"#1:C:\\HAMLOG\\HAMLOG.DBS\r\n#2:C:\\HAMLOG\\HAMLOG.DBR\r\n#3:HAMLOG.MST\r\n"_s,
        u"#90:50000\r\n#91:800\r\n#96:700\r\n#65:-100\r\n"_s,
        u"#12:Courier\r\n#21:6\r\n#22:12\r\n%22:9\r\n$01:ＭＳ 明朝\r\n"_s,
        u"#10:×□■◇\r\n#11:×○●◇\r\nX01\r\n#22:99999\r\n"_s,
    };
    n = 0;
    for (const QString& text : cfg_lines)
        ok &= write_seed(folder, u"read_cfg"_s, u"cfg"_s + QString::number(++n),
                         ruskel::to_cp932(text));
    ok &= write_seed(folder, u"read_ini"_s, u"defaults"_s, default_state_file());
    // Past the size bound: the rest repeated (see fuzz_input.h).
    ok &= write_seed(folder, u"read_ini"_s, u"oversized"_s, "BIG:" + default_state_file());
    ok &= write_seed(folder, u"read_cfg"_s, u"oversized"_s, QByteArray("BIG:#22:9\r\n"));
    // The whole program: the first byte says which file the rest replaces (DBS, DBR, master).
    QsoFixture ascii_contact;
    ascii_contact.name = u"HANAKO"_s;
    ok &= write_seed(folder, u"query"_s, u"dbs"_s,
                     QByteArray(1, 0) +
                         ruskel::fixture::build_log({ascii_contact, QsoFixture{}}).dbs);
    ok &= write_seed(folder, u"query"_s, u"dbr"_s, QByteArray(1, 1) + QByteArray(96, ' '));
    ok &= write_seed(folder, u"query"_s, u"master"_s,
                     QByteArray(1, 2) + ruskel::fixture::build_master(sample_cities()));
    ok &= write_seed(folder, u"query"_s, u"empty_dbs"_s, QByteArray(1, 0));
    return ok ? 0 : 1;
}
