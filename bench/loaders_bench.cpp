// SPDX-License-Identifier: MIT
// The three HAMLOG readers against the floor: one pass that only reads the three files and
// converts their text fields from code page 932. Logs of 1,000, 32,767 and 300,000 contacts,
// each with a remarks entry, and a master of 4,350 places (the default capacities).
//
//   build/bench/loaders_bench
// The loaders are timed without the freeing of the tables they fill (see release_untimed).

#include "fixture/hamlog_fixture.h"
#include "hamlog/loaders.h"
#include "text/cp932.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

class SilentFeedback : public LoadFeedback {
public:
    void progress_open(const QString&, const QString&, const QString&) override {}
    void progress_count(const QString&) override {}
    void progress_close() override {}
    void progress_abort() override {}
    void yield() override {}
    void notice(const QString&) override {}
};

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
            c.code = u"%1%2"_s.arg(p, 2, 10, QChar(u'0')).arg(i, digits - 2, 10, QChar(u'0'));
            if (kind == '7' || kind == '8')
                c.code.append(QChar(u'A' + i % 26));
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
        if (i % 5 == 0) {
            q.packed_freq.reset();
            q.freq_text = u"430"_s;
        }
        q.mode = modes[i % 5];
        q.name = names[i % 4];
        q.on(1975 + i % 50, 1 + i % 12, 1 + i % 28).at(i % 24, i % 60, i % 2 == 0);
        q.has_remarks = true;
        q.qth = qths[i % 3];
        q.remarks1 = remarks1[i % 3];
        q.remarks2 = remarks2[i % 3];
    }
    return out;
}

// A folder with a log of n contacts and the master, written once per size.
struct Folder {
    QTemporaryDir dir;
    QString dbs() const { return dir.filePath(u"HAMLOG.DBS"_s); }
    QString dbr() const { return dir.filePath(u"HAMLOG.DBR"_s); }
    QString mas() const { return dir.filePath(u"HAMLOG.MAS"_s); }
};

const Folder& folder_of(int n) {
    static std::map<int, std::unique_ptr<Folder>> folders;
    auto& folder = folders[n];
    if (!folder) {
        folder = std::make_unique<Folder>();
        if (!fixture::write_folder(folder->dir.path(), contacts(n), master_places()))
            std::abort();
    }
    return *folder;
}

QByteArray read_all(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

// The program frees its tables once, when it ends; that is not part of loading, so the
// tables of the previous iteration are freed with the clock stopped.
template <typename... Tables> void release_untimed(benchmark::State& state, Tables&... tables) {
    state.PauseTiming();
    ((tables = Tables{}), ...);
    state.ResumeTiming();
}

// The floor: the three files read and every text field converted, nothing else.
void BM_floor(benchmark::State& state) {
    const Folder& folder = folder_of(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const QByteArray dbs = read_all(folder.dbs());
        const QByteArray dbr = read_all(folder.dbr());
        const QByteArray mas = read_all(folder.mas());
        qsizetype chars = 0;
        auto convert = [&](const char* p, qsizetype n) {
            chars += from_cp932(QByteArrayView(p, n)).size();
        };
        const qsizetype records = (dbs.size() - 450) / 58;
        for (qsizetype i = 0; i < records; ++i) {
            const char* r = dbs.constData() + 449 + 58 * i;
            convert(r + 1, 7);  // call
            convert(r + 8, 3);  // portable
            convert(r + 11, 6); // code
            convert(r + 17, 6); // grid locator
            if (!(static_cast<unsigned char>(r[26]) & 0x80))
                convert(r + 23, 4); // frequency as text
            convert(r + 27, 3);     // mode
            convert(r + 30, 12);    // name
            const auto pos = static_cast<qsizetype>(
                static_cast<unsigned char>(r[54]) | static_cast<unsigned char>(r[55]) << 8 |
                static_cast<unsigned char>(r[56]) << 16 | static_cast<unsigned char>(r[57]) << 24);
            if (pos == 0)
                continue;
            const char* e = dbr.constData() + pos;
            const int l1 = static_cast<unsigned char>(e[0]);
            const int l2 = static_cast<unsigned char>(e[1]);
            const int l3 = static_cast<unsigned char>(e[2]);
            convert(e + 3, l1);
            convert(e + 3 + l1, l2);
            convert(e + 3 + l1 + l2, l3);
        }
        const qsizetype places = (mas.size() - 258) / 43;
        for (qsizetype j = 0; j < places; ++j) {
            const char* r = mas.constData() + 257 + 43 * j;
            convert(r + 1, 6);
            convert(r + 7, 26);
            convert(r + 33, 2);
            convert(r + 36, 2);
        }
        benchmark::DoNotOptimize(chars);
    }
    state.counters["contacts"] = static_cast<double>(state.range(0));
}

void BM_read_dbs(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Folder& folder = folder_of(n);
    SilentFeedback feedback;
    QsoTable table;
    ModeList modes;
    for (auto _ : state) {
        release_untimed(state, table, modes);
        if (!read_dbs(folder.dbs(), n, table, modes, feedback).ok())
            state.SkipWithError("read_dbs failed");
        benchmark::DoNotOptimize(table);
    }
    state.counters["contacts"] = n;
}

void BM_read_dbr(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Folder& folder = folder_of(n);
    SilentFeedback feedback;
    QsoTable table;
    ModeList modes;
    if (!read_dbs(folder.dbs(), n, table, modes, feedback).ok())
        state.SkipWithError("read_dbs failed");
    QsoRemarks remarks;
    for (auto _ : state) {
        release_untimed(state, remarks);
        if (!read_dbr(folder.dbr(), table, remarks, feedback).ok())
            state.SkipWithError("read_dbr failed");
        benchmark::DoNotOptimize(remarks);
    }
    state.counters["contacts"] = n;
}

void BM_read_mas(benchmark::State& state) {
    const Folder& folder = folder_of(static_cast<int>(state.range(0)));
    const Capacities capacities = master_capacities();
    SilentFeedback feedback;
    MasterTable master;
    OneBased<QString> status;
    for (auto _ : state) {
        release_untimed(state, master, status);
        if (!read_mas(folder.mas(), capacities, master, status, feedback).ok())
            state.SkipWithError("read_mas failed");
        benchmark::DoNotOptimize(master);
    }
}

// The three readers one after the other, as start-up runs them; compare with BM_floor.
void BM_all_loaders(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Folder& folder = folder_of(n);
    const Capacities capacities = master_capacities();
    SilentFeedback feedback;
    QsoTable table;
    ModeList modes;
    QsoRemarks remarks;
    MasterTable master;
    OneBased<QString> status;
    for (auto _ : state) {
        release_untimed(state, table, modes, remarks, master, status);
        const bool ok = read_dbs(folder.dbs(), n, table, modes, feedback).ok() &&
                        read_dbr(folder.dbr(), table, remarks, feedback).ok() &&
                        read_mas(folder.mas(), capacities, master, status, feedback).ok();
        if (!ok)
            state.SkipWithError("a reader failed");
        benchmark::DoNotOptimize(master);
    }
    state.counters["contacts"] = n;
}

#define RUSKEL_SIZES ->Arg(1000)->Arg(32767)->Arg(300000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_floor) RUSKEL_SIZES;
BENCHMARK(BM_all_loaders) RUSKEL_SIZES;
BENCHMARK(BM_read_dbs) RUSKEL_SIZES;
BENCHMARK(BM_read_dbr) RUSKEL_SIZES;
BENCHMARK(BM_read_mas)->Arg(32767)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ruskel

BENCHMARK_MAIN();
