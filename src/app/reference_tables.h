// SPDX-License-Identifier: MIT
#pragma once
// Fixed tables the windows and readers look values up in.

#include "hamlog/one_based.h"

#include <QString>

namespace ruskel {

struct ReferenceTables {
    OneBased<QString> band_label; // 1..18
    OneBased<QString> pref_name;  // 1..47
};

// Fills band_label and pref_name.
void fill_reference_tables(ReferenceTables& tables);

} // namespace ruskel
