// SPDX-License-Identifier: MIT
#pragma once
// The master list of city, county, ward, town and village codes (HAMLOG.MAS / HAMLOG.MST).

#include "hamlog/one_based.h"
#include "hamlog/prefectures.h"
#include "hamlog/text_column.h"

#include <array>
#include <cstdint>

namespace ruskel {

inline constexpr int kind_list_count = 6; // 市, 郡, 区, 町村, 町, 村
inline constexpr int pref_count = prefecture_count;

struct MasterTable {
    // Parallel columns, 1..city_capacity allocated, 1..city_count filled in file order. The
    // texts of each text column lie in one block of its own.
    TextColumn city_code;        // blanks removed
    OneBased<int16_t> city_pref; // 1..47
    TextColumn city_name;        // without the prefecture name, suffix appended (kind 6: full)
    TextColumn city_deleted;     // "＊" or empty
    OneBased<int16_t> city_kind; // kind digit 4..8
    TextColumn city_reading;     // reading initial
    OneBased<int16_t> city_area; // call area 0..9

    int32_t city_raw_count = 0; // records in the file
    int32_t city_count = 0;     // accepted records

    // kind_list(g) for g = 1..6: master indexes in master order.
    std::array<OneBased<int16_t>, kind_list_count> kind_lists;
    std::array<int16_t, kind_list_count> kind_counts{};

    OneBased<int16_t>& kind_list(int g) { return kind_lists[static_cast<size_t>(g - 1)]; }
    const OneBased<int16_t>& kind_list(int g) const {
        return kind_lists[static_cast<size_t>(g - 1)];
    }
    int16_t& kind_count(int g) { return kind_counts[static_cast<size_t>(g - 1)]; }
    int16_t kind_count(int g) const { return kind_counts[static_cast<size_t>(g - 1)]; }

    // pref_kind_range: for prefecture p (1..47) and kind group g (1..4), the first and the last
    // position within kind_list(g) whose entry has prefecture p; 0 when there is none.
    struct Range {
        int16_t first = 0;
        int16_t last = 0;
    };
    std::array<std::array<Range, 4>, pref_count> pref_kind_ranges{};
    Range& pref_kind_range(int p, int g) {
        return pref_kind_ranges[static_cast<size_t>(p - 1)][static_cast<size_t>(g - 1)];
    }
    const Range& pref_kind_range(int p, int g) const {
        return pref_kind_ranges[static_cast<size_t>(p - 1)][static_cast<size_t>(g - 1)];
    }
};

} // namespace ruskel
