// SPDX-License-Identifier: MIT
#pragma once
// The prefectures, numbered 1..47 by the first two digits of a city code. The master file's full
// names begin with the prefecture's name, which its reader takes off by this list.

#include <QString>
#include <cstdint>

namespace ruskel {

inline constexpr int prefecture_count = 47;
// The city-code window's prefecture when none (or none of 1..47) is kept: 東京都.
inline constexpr int16_t default_prefecture = 10;

// The name of prefecture p (1..47), 北海道 .. 沖縄県; empty outside 1..47.
const QString& prefecture_name(int p);

} // namespace ruskel
