// SPDX-License-Identifier: MIT
#pragma once
// Fixed tables the windows and readers look values up in, and the default paths.

#include "hamlog/one_based.h"

#include <QString>
#include <cstdint>

namespace ruskel {

struct DataPaths {
    QString dbs_path;
    QString dbr_path;
    QString mas_path;
    QString ini_path;
    QString cfg_path;
};

struct ReferenceTables {
    OneBased<QString> band_label; // 1..18
    OneBased<QString> pref_name;  // 1..47
    static constexpr int16_t font_capacity = 20;
    OneBased<QString> font_list; // 1..20, entries 1..font_count used
    int16_t font_count = 0;
    QString status_marks1; // four marks: not worked, worked, confirmed, frame column
    QString status_marks2;
};

// The default data and settings paths in working_dir (a separator is added only when missing).
DataPaths default_paths(const QString& working_dir);

// Fills band_label, pref_name, font_list / font_count and both mark sets.
void fill_reference_tables(ReferenceTables& tables);

} // namespace ruskel
