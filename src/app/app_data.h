// SPDX-License-Identifier: MIT
#pragma once
// The run's state in a few owned parts (settings, log tables, city tables, search state, window
// state) and the run's own flags. Functions take the part they read and write as arguments;
// nothing reaches for a global.

#include "app/instance_lock.h"
#include "app/reference_tables.h"
#include "callsign/call_hits.h"
#include "citycode/city_search.h"
#include "citycode/city_tables.h"
#include "conditions/search_conditions.h"
#include "hamlog/log_tables.h"
#include "hamlog/prefectures.h"
#include "settings/data_paths.h"
#include "settings/fonts_and_marks.h"
#include "settings/form_layout.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

namespace ruskel {

// The progress window's memory between calls.
struct ProgressState {
    std::array<bool, 4> saved_enabled{true, true, true, true}; // windows 1..4
    QString progress_text1;
    QString progress_text3;
};

// How far the run has come: start-up's steps in order, then the end. The numbers are fixed:
// the stages compare by order, and the tests print them ("stage=99").
enum class RunStage {
    starting = 0,
    callsign_window_loaded = 1,
    dbs_loaded = 2,
    dbr_loaded = 3,
    master_loaded = 4,
    work_table_built = 5,
    terminating = 99,
};

// What the configuration file and start-up set: titles, data paths, fonts, marks, the window
// layout (which the state file also keeps) and the fixed reference tables.
struct RunSettings {
    QString version_text;
    QString title_long;
    QString title_short;

    DataPaths paths;
    FontList font_list;
    StatusMarks marks;
    FormLayout form_layout;
    int16_t detail_label_offset = 0;

    ReferenceTables refs;
};

// The searches' conditions and choices, what they found, and the texts of the contact shown.
struct SearchState {
    SearchConditions conditions;
    ConditionDialogState dialog;

    // Kept by the state file with the search conditions: the city-code window's prefecture
    // (1..47) and reading-initial choices.
    int16_t pref_index = default_prefecture;
    QString reading_initial;
    bool jump_pending = false; // a city code handed over to the callsign search, not yet searched

    CallHitList call_hits;
    CityHitList city_hits;
    DetailTexts detail;
};

// What the core keeps of the windows: the progress window's memory and whether the detail
// window is shown beside the callsign window. Which windows are loaded the toolkit answers
// (Toolkit::window_loaded), from the windows themselves.
struct WindowState {
    ProgressState progress;
    int16_t log_visible = 0; // 0 or 1, as the state file keeps it (any other number shows it)
};

// The run: its parts, owned here, and the flags of the run itself. The top of the program
// (start-up, the termination routine, the Qt session, ruskel-query) owns one; everything below
// takes the part it reads and writes.
struct AppData {
    RunSettings settings;
    LogTables log;
    CityTables cities;
    SearchState search;
    WindowState windows;

    // 0 until a run has written the state file, which records 1 (the first-run notice is shown
    // while it is 0); a number because the state file keeps it as one.
    int16_t first_run_done = 0;
    // Set once start-up has read the state file (or taken its defaults): an ending before that
    // would write unset values over a good file from the last run, so it writes nothing.
    bool state_file_read = false;
    RunStage app_stage = RunStage::starting;

    // Held from the single-instance check until the process ends.
    std::shared_ptr<InstanceLock> instance_lock;
};

} // namespace ruskel
