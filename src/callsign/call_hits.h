// SPDX-License-Identifier: MIT
#pragma once
// The callsign hit list: QSO indexes of the last search's hits in ascending order.

#include "hamlog/one_based.h"
#include "hamlog/text_column.h"

#include <QString>
#include <array>
#include <cstdint>

namespace ruskel {

struct CallHitList {
    OneBased<int32_t> call_hit_index; // 1..call_hit_capacity()
    int32_t call_hit_count = 0;
    // The list holds as many hits as its index has rows.
    int32_t call_hit_capacity() const { return call_hit_index.size(); }
};

// The sixteen texts of the QSO detail window for the contact prepared last.
struct DetailTexts {
    std::array<QString, 16> detail_text; // 1..16 via text(i)
    int32_t detail_qso = 0;
    QString& text(int i) { return detail_text[static_cast<size_t>(i - 1)]; }
    const QString& text(int i) const { return detail_text[static_cast<size_t>(i - 1)]; }
};

} // namespace ruskel
