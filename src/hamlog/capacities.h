// SPDX-License-Identifier: MIT
#pragma once
// Table sizes settled once at start-up from the configuration (0 = not configured), with their
// defaults and the rule that settles them.

#include "text/result.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

namespace ruskel {

struct Capacities {
    int32_t qso_capacity = 0;                    // QsoTable and the remarks columns
    std::array<int16_t, 6> city_list_capacity{}; // kind_list(1..6): 市 郡 区 町村 町 村
    int32_t city_capacity = 0;                   // every master column: lists 1+2+3+4

    bool operator==(const Capacities&) const = default;

    // QSO indexes are 32-bit, so the callsign hit list can hold every contact.
    int32_t call_hit_capacity() const { return qso_capacity; }
    // Every master entry can be a hit; city_capacity fits 16 bits once settled.
    int16_t city_hit_capacity() const { return static_cast<int16_t>(city_capacity); }

    // city_list_capacity(k), k = 1..6.
    int16_t& list_capacity(int k) { return city_list_capacity[static_cast<std::size_t>(k - 1)]; }
    int16_t list_capacity(int k) const {
        return city_list_capacity[static_cast<std::size_t>(k - 1)];
    }
};

// Default of qso_capacity and of city_list_capacity(1..6) when the configuration sets 0.
inline constexpr int32_t default_qso_capacity = 10000;
inline constexpr std::array<int16_t, 6> default_list_capacity{750, 650, 250, 2700, 2200, 600};

// Replaces unset capacities by their defaults and derives city_capacity. Fails with the message
// for a capacity the program cannot hold: a negative value (004), or lists 1..4 summing beyond
// 32767 (006).
Result<> settle_capacities(Capacities& capacities);

} // namespace ruskel
