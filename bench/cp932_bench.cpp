// SPDX-License-Identifier: MIT
// The contact loader decodes about ten fields of every record; a log of 300,000 records must
// load in well under a second, so one field should take a small fraction of a microsecond.

#include "text/cp932.h"
#include "text/keyword.h"
#include "text/text_fit.h"

#include <benchmark/benchmark.h>

#include <initializer_list>

using namespace Qt::StringLiterals;

namespace {

QByteArray bytes(std::initializer_list<unsigned char> values) {
    QByteArray out;
    for (const unsigned char v : values)
        out.append(static_cast<char>(v));
    return out;
}

// The text fields of one record: call, portable, code, grid locator, mode and a name in kanji.
const QByteArray record_fields[] = {
    QByteArrayLiteral("JA1ZZZ "),
    QByteArrayLiteral("1  "),
    QByteArrayLiteral("100105"),
    QByteArrayLiteral("PM95  "),
    QByteArrayLiteral("SSB"),
    bytes({0x8E, 0x52, 0x93, 0x63, 0x20, 0x91, 0xBE, 0x98, 0x59, ' ', ' ', ' '}),
    bytes({0xCC, 0xA7, 0xB2, 0xD9, ' ', ' '}),
};

void decode_record_fields(benchmark::State& state) {
    for (auto _ : state) {
        for (const QByteArray& field : record_fields)
            benchmark::DoNotOptimize(ruskel::decode(field));
    }
    state.SetItemsProcessed(state.iterations() * std::size(record_fields));
}
BENCHMARK(decode_record_fields);

void fit_result_line_columns(benchmark::State& state) {
    const QString name = u"千代田区"_s;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ruskel::fix_width(name, 28));
        benchmark::DoNotOptimize(ruskel::fix_width(u"0101"_s, 6));
        benchmark::DoNotOptimize(ruskel::cp932_width(name));
    }
}
BENCHMARK(fit_result_line_columns);

void encode_line(benchmark::State& state) {
    const QString line = u"JA1ZZZ/1  100105 PM95 7.05000 SSB 山田太郎 ﾌｧｲﾙ"_s;
    for (auto _ : state)
        benchmark::DoNotOptimize(ruskel::to_cp932(line));
}
BENCHMARK(encode_line);

void normalise(benchmark::State& state) {
    const QString keyword = u"ｊａ１＊　ガパ"_s;
    for (auto _ : state)
        benchmark::DoNotOptimize(ruskel::normalise_keyword(keyword));
}
BENCHMARK(normalise);

} // namespace

BENCHMARK_MAIN();
