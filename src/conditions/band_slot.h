// SPDX-License-Identifier: MIT
#pragma once
// The band of a contact, read from the first characters of its frequency text.

#include <QStringView>
#include <cstdint>

namespace ruskel {

// BandSlot: 1..15, the index of the band in band_label ("1.9MHz" 1 .. "5.6GMHz" 15); 0 when the
// frequency belongs to no band. Labels 16 (全周波数), 17 and 18 never equal a slot.
using BandSlot = int16_t;
inline constexpr BandSlot no_band = 0;
inline constexpr int16_t all_bands_label = 16;

// freq is the 7-character field as stored, not trimmed: " 7.050" belongs to no band.
BandSlot band_slot_of(QStringView freq);

} // namespace ruskel
