// SPDX-License-Identifier: MIT
#include "support/bench_logs.h"

#include <QChar>
#include <array>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>

using namespace Qt::StringLiterals;

namespace ruskel::bench {

// Room for what master_places makes: kinds 4, 5 and 6 match the 750, 650 and 250, and the 2,100 of
// kind 7 and 600 of kind 8 together match the 2,700. The sum of 4,350 is exactly the number of
// places written, so a count raised there needs its capacity raised here.
Capacities master_capacities() {
    Capacities c;
    c.city_list_capacity = {750, 650, 250, 2700, 2200, 600};
    c.city_capacity = 750 + 650 + 250 + 2700;
    return c;
}

std::vector<fixture::CityFixture> master_places() {
    const QString prefectures[] = {u"北海道"_s, u"東京都"_s, u"神奈川県"_s, u"大阪府"_s};
    std::vector<fixture::CityFixture> out;
    auto add = [&](int count, char kind, int digits) {
        for (int i = 0; i < count; ++i) {
            const int p = 1 + i % 47;
            fixture::CityFixture c;
            // Two digits from 01 to 47, then i padded with zeros up to the width: i = 50 gives
            // 0450 for kind 4, and 04050 followed by the letter Y for kind 7.
            c.code = u"%1%2"_s.arg(p, 2, 10, QChar(u'0')).arg(i, digits - 2, 10, QChar(u'0'));
            if (kind == '7' || kind == '8')
                c.code.append(QChar(u'A' + i % 26));
            // Keeps 1 to 7 of the seven characters, so that the names differ in length.
            c.full_name = prefectures[i % 4] + u"見本市町村区名"_s.left(1 + i % 7);
            c.mark = i % 50 == 0 ? u"＊"_s : QString();
            c.kind = kind;
            c.reading = u"み"_s;
            c.area = static_cast<char>('0' + i % 10);
            out.push_back(c);
        }
    };
    add(750, '4', 4);
    add(650, '5', 5);
    add(250, '6', 6);
    add(2100, '7', 5);
    add(600, '8', 5);
    return out;
}

// Every field follows from i alone, so a folder of a given size holds the same contacts on each
// run.
std::vector<fixture::QsoFixture> contacts(int count) {
    const QString calls[] = {u"JA1ABC"_s, u"JH3XYZ"_s, u"7K4QRP"_s, u"JR6DEF"_s};
    const QString names[] = {u"山田太郎"_s, u"ﾀﾛｳ"_s, u"Hanako"_s, u"鈴木"_s};
    const QString qths[] = {u"神奈川県横浜市鶴見区"_s, u"札幌市"_s, u"大阪府堺市"_s};
    const QString remarks1[] = {u"FB QSO TNX"_s, u"ﾘｸﾞ: IC-7300 100W"_s, u"初QSO ありがとう"_s};
    const QString remarks2[] = {u"次回もよろしく"_s, u""_s, u"ANT: 3ele YAGI"_s};
    const QString modes[] = {u"CW"_s, u"SSB"_s, u"FM"_s, u"FT8"_s, u"RTT"_s};
    std::vector<fixture::QsoFixture> out(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        fixture::QsoFixture& q = out[static_cast<size_t>(i)];
        q.call = calls[i % 4];
        q.portable = i % 9 == 0 ? u"1"_s : QString();
        q.code = u"1001"_s;
        q.grid_locator = u"PM95TQ"_s;
        // Every fifth contact, from the first on, carries its frequency as text instead of the
        // packed value, so the readers meet that form too.
        if (i % 5 == 0) {
            q.packed_freq.reset();
            q.freq_text = u"430"_s;
        }
        q.mode = modes[i % 5];
        q.name = names[i % 4];
        // Days stop at 28 so that the date exists in every month.
        q.on(1975 + i % 50, 1 + i % 12, 1 + i % 28).at(i % 24, i % 60, i % 2 == 0);
        q.has_remarks = true;
        q.qth = qths[i % 3];
        q.remarks1 = remarks1[i % 3];
        q.remarks2 = remarks2[i % 3];
    }
    return out;
}

// A folder is written on the first call for its size and kept until the program ends. Later calls
// return the same one, with whatever a benchmark has added to it, such as RUSKEL.CFG.
const Folder& folder_of(int n) {
    static std::map<int, std::unique_ptr<Folder>> folders;
    auto& folder = folders[n];
    // The lookup above adds a null pointer for a new size, so null means not yet written.
    if (!folder) {
        folder = std::make_unique<Folder>();
        if (!fixture::write_folder(folder->dir.path(), contacts(n), master_places()))
            std::abort();
    }
    return *folder;
}

QsoTable make_log(int32_t count) {
    static const std::array<QString, 8> prefixes{u"JA"_s, u"JH"_s, u"JR"_s, u"JE"_s,
                                                 u"JF"_s, u"7K"_s, u"JO"_s, u"JM"_s};
    static const std::array<QString, 12> freqs{u"1.910"_s,  u"3.525"_s,  u"7.050"_s,  u"10.120"_s,
                                               u"14.195"_s, u"18.100"_s, u"21.200"_s, u"28.500"_s,
                                               u"50.200"_s, u"144.52"_s, u"435.00"_s, u"1294.0"_s};
    static const std::array<QString, 5> modes{u"CW"_s, u"SSB"_s, u"FM"_s, u"RTY"_s, u"FT8"_s};
    // The fixed seed repeats the same log on each run. Adding or removing a pick shifts all the
    // draws after it, and with them the hits that the searches count.
    std::mt19937 random(20240507);
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto letter = [&pick] { return QChar(u'A' + pick(26)); };
    auto two_digits = [](int n) { return QString::number(n).rightJustified(2, u'0'); };

    QsoTable table;
    table.allocate(count);
    for (QsoRecord& qso : table) {
        qso.call = prefixes[static_cast<size_t>(pick(8))] + QChar(u'0' + pick(10)) + letter() +
                   letter() + letter();
        if (pick(10) == 0)
            qso.portable = u"/"_s + QChar(u'0' + pick(10));
        // Starts as four digits, such as 1305. About a third gain two digits (130512), and a third
        // become the prefecture digits, 0, two digits and a letter (13012K).
        QString code = two_digits(1 + pick(47)) + two_digits(pick(30));
        switch (pick(3)) {
        case 0:
            code += two_digits(pick(20));
            break;
        case 1:
            code = code.left(2) + u"0"_s + two_digits(pick(20)) + letter();
            break;
        default:
            break;
        }
        qso.code = code;
        qso.grid_locator = u"PM"_s + QString::number(pick(100)).rightJustified(2, u'0') + u"AA"_s;
        qso.freq = freqs[static_cast<size_t>(pick(12))];
        qso.mode = modes[static_cast<size_t>(pick(5))];
        qso.name = u"OPERATOR"_s;
        qso.date = two_digits(pick(100)) + u'-' + two_digits(1 + pick(12)) + u'-' +
                   two_digits(1 + pick(28));
        qso.time = u"12:00J"_s;
    }
    // Some contacts that the plain and city-code keywords find.
    for (int32_t i = 1; i <= count; i += 997) {
        // Overwrites the random values, so this must follow the loop above. The table counts from
        // 1: records 1, 998, 1995 and so on, 33 of 32,767 contacts or 301 of 300,000.
        table[i].call = u"JA1ABC"_s;
        table[i].code = u"010105"_s;
    }
    return table;
}

} // namespace ruskel::bench
