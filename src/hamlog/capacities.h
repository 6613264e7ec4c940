// SPDX-License-Identifier: MIT
#pragma once
// Table sizes settled once at start-up from the configuration (0 = not configured).

#include <array>
#include <cstddef>
#include <cstdint>

namespace ruskel {

struct Capacities {
    int32_t qso_capacity = 0;                    // QsoTable and the remarks columns
    std::array<int16_t, 6> city_list_capacity{}; // kind_list(1..6): 市 郡 区 町村 町 村
    int32_t city_capacity = 0;                   // every master column: lists 1+2+3+4
    int32_t call_hit_capacity = 0;               // callsign hit list
    int16_t city_hit_capacity = 0;               // city-code hit list
    static constexpr int16_t mode_list_capacity = 100;

    // city_list_capacity(k), k = 1..6.
    int16_t& list_capacity(int k) { return city_list_capacity[static_cast<std::size_t>(k - 1)]; }
    int16_t list_capacity(int k) const {
        return city_list_capacity[static_cast<std::size_t>(k - 1)];
    }
};

} // namespace ruskel
