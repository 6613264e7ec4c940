// SPDX-License-Identifier: MIT
#include "app/reference_tables.h"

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

// The prefectures by the first two digits of a city code. Only 11, 26 and 46 have four characters;
// the master reader relies on it.
const std::array pref_names = {
    u"北海道"_s, u"青森県"_s, u"岩手県"_s, u"秋田県"_s,   u"山形県"_s,   u"宮城県"_s, u"福島県"_s,
    u"新潟県"_s, u"長野県"_s, u"東京都"_s, u"神奈川県"_s, u"千葉県"_s,   u"埼玉県"_s, u"茨城県"_s,
    u"栃木県"_s, u"群馬県"_s, u"山梨県"_s, u"静岡県"_s,   u"岐阜県"_s,   u"愛知県"_s, u"三重県"_s,
    u"京都府"_s, u"滋賀県"_s, u"奈良県"_s, u"大阪府"_s,   u"和歌山県"_s, u"兵庫県"_s, u"富山県"_s,
    u"福井県"_s, u"石川県"_s, u"岡山県"_s, u"島根県"_s,   u"山口県"_s,   u"鳥取県"_s, u"広島県"_s,
    u"香川県"_s, u"徳島県"_s, u"愛媛県"_s, u"高知県"_s,   u"福岡県"_s,   u"佐賀県"_s, u"長崎県"_s,
    u"熊本県"_s, u"大分県"_s, u"宮崎県"_s, u"鹿児島県"_s, u"沖縄県"_s,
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
    fill(tables.pref_name, static_cast<int32_t>(pref_names.size()), pref_names);
}

} // namespace ruskel
