// SPDX-License-Identifier: MIT
#include "app/reference_tables.h"

#include "hamlog/prefectures.h"

#include <array>

using namespace Qt::StringLiterals;

namespace ruskel {

namespace {

// Bands 1..15 in band-slot order, 16 all bands, 17 and 18 the column choices 枠表示 and 未表示. The
// blanks line up the labels of the bands from 7 to 430 MHz at six characters.
const std::array band_labels = {
    u"1.9MHz"_s, u"3.5/3.8MHz"_s, u"  7MHz"_s,  u" 10MHz"_s,   u" 14MHz"_s, u" 18MHz"_s,
    u" 21MHz"_s, u" 24MHz"_s,     u" 28MHz"_s,  u" 50MHz"_s,   u"144MHz"_s, u"430MHz"_s,
    u"1.2GHz"_s, u"2.4GMHz"_s,    u"5.6GMHz"_s, u"全周波数"_s, u"枠表示"_s, u"未表示"_s,
};

template <size_t N>
void fill(OneBased<QString>& table, int32_t size, const std::array<QString, N>& items) {
    table.allocate(size);
    for (size_t i = 0; i < N; ++i)
        table[static_cast<int32_t>(i + 1)] = items[i];
}

} // namespace

void fill_reference_tables(ReferenceTables& tables) {
    fill(tables.band_label, static_cast<int32_t>(band_labels.size()), band_labels);
    tables.pref_name.allocate(prefecture_count);
    for (int p = 1; p <= prefecture_count; ++p)
        tables.pref_name[p] = prefecture_name(p);
}

} // namespace ruskel
