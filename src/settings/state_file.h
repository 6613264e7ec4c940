// SPDX-License-Identifier: MIT
#pragma once
// RUSKEL.INI: the state kept from one run to the next. Read once at start-up, written once at
// the end: the places and sizes of the five windows, the search conditions, the city-code
// window's prefecture and reading choices, the log display flag and the first-run flag. Code
// page 932, CR LF, 25 lines; numbers written " n " (a "-" in place of the leading blank when
// negative), several on a line joined by ",".

#include "conditions/search_conditions.h"
#include "settings/form_layout.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringView>
#include <cstdint>

namespace ruskel {

// What the state file sets. first_run_done and log_visible keep their value when the file is
// not read to the end.
struct StateFileTargets {
    FormLayout& form_layout; // top, left, height and width of every row; never the fonts
    int16_t& first_run_done;
    SearchConditions& conditions;
    int16_t& pref_index;
    QString& reading_initial;
    int16_t& log_visible;
};

// What the state file is written from.
struct StateFileSource {
    const FormLayout& form_layout;
    const SearchConditions& conditions;
    int16_t pref_index;
    const QString& reading_initial;
    int16_t log_visible;
};

// The defaults of a missing, stale or broken file: window places and sizes, every search
// condition (search_date = today), pref_index_default, "全読". first_run_done, log_visible and
// the fonts are not touched.
void default_setting(const StateFileTargets& targets, QStringView today,
                     int16_t pref_index_default);

enum class StateFileRead {
    read,          // every value was read
    missing,       // no file, or it cannot be opened: defaults
    other_version, // line 1 is not this program's title: defaults
    broken,        // cut off, a text where a number belongs, a number beyond 16 bits: defaults
    too_large,     // larger than any file this program writes: damaged, defaults
};

// No state file this program writes comes near this size; a larger one is damaged, and reading
// it whole would take memory and time without bound.
inline constexpr qint64 largest_settings_file = 1 << 20;

// The bytes of an open settings file (RUSKEL.CFG, RUSKEL.INI), at most largest_settings_file + 1
// of them, so that a caller sees a file beyond the bound without reading it whole. The room is
// taken for the size the file has now, not for the bound: a file of a few hundred bytes is read
// without a buffer of a megabyte. A file that grew since is read on to the bound all the same;
// an error is left in file.error().
QByteArray read_settings_bytes(QFile& file);

// Reads the file at ini_path. Line 1 must be title_long, letters compared without regard to
// case.
StateFileRead read_state_file(const QString& ini_path, const QString& title_long,
                              const StateFileTargets& targets, QStringView today,
                              int16_t pref_index_default);

// The 25 lines of the file, in code page 932.
QByteArray state_file_bytes(const QString& title_long, const StateFileSource& source);

} // namespace ruskel
