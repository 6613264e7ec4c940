// SPDX-License-Identifier: MIT
#include "app/load_sequence.h"

#include "app/check_files.h"
#include "app/end_proc.h"
#include "app/init_data.h"
#include "app/read_ahead.h"
#include "app/settings_files.h"
#include "app/work_table_step.h"
#include "hamlog/loaders.h"

#include <new>

namespace ruskel {

namespace {

Failure out_of_memory_message() {
    return {8, QStringLiteral("メモリが不足しているため、データの読込を続けられません。(008)")};
}

void reset_counters(AppData& data) {
    data.first_run_done = 0;
    data.state_file_read = false;
    data.search.call_hits.call_hit_count = 0;
    data.search.city_hits.city_hit_count = 0;
    data.app_stage = RunStage::starting;
    data.search.dialog.conditions_changed = false;
}

// False when the reader failed; steps has been told.
bool finish_load(AppData& data, LoadSteps& steps, const Result<>& result, RunStage stage_done) {
    if (!result.ok()) {
        steps.fail(result.failure(), EndMode::fatal);
        return false;
    }
    data.app_stage = stage_done;
    return true;
}

// True when the step that ends at stage was loaded ahead and is taken from there.
bool taken_from_read_ahead(AppData& data, LoadSteps& steps, RunStage stage) {
    ReadAhead* ahead = steps.read_ahead();
    if (ahead == nullptr || !ahead->take_step(data, stage, steps.feedback()))
        return false;
    data.app_stage = stage;
    return true;
}

bool load_qso_file(AppData& data, LoadSteps& steps) {
    steps.yield();
    if (taken_from_read_ahead(data, steps, RunStage::dbs_loaded))
        return true;
    const Result<> result = read_dbs(data.settings.paths.dbs_path, data.log.capacities.qso_capacity,
                                     data.log.qso_table, data.log.modes, steps.feedback());
    return finish_load(data, steps, result, RunStage::dbs_loaded);
}

bool load_remarks_file(AppData& data, LoadSteps& steps) {
    steps.yield();
    if (taken_from_read_ahead(data, steps, RunStage::dbr_loaded))
        return true;
    const DataPaths& paths = data.settings.paths;
    const Result<> result =
        steps.keeps_remarks()
            ? read_dbr(paths.dbr_path, data.log.qso_table, data.log.remarks, steps.feedback())
            : check_dbr(paths.dbr_path, data.log.qso_table, steps.feedback());
    return finish_load(data, steps, result, RunStage::dbr_loaded);
}

bool load_master_file(AppData& data, LoadSteps& steps) {
    steps.yield();
    if (taken_from_read_ahead(data, steps, RunStage::master_loaded))
        return true;
    return finish_load(data, steps,
                       read_mas(data.settings.paths.mas_path, data.log.capacities,
                                data.cities.master, data.cities.city_status_text, steps.feedback()),
                       RunStage::master_loaded);
}

} // namespace

void build_city_work_table(AppData& data, LoadSteps& steps) {
    steps.yield();
    if (taken_from_read_ahead(data, steps, RunStage::work_table_built))
        return;
    set_code_data(data, steps.feedback()); // sets app_stage to RunStage::work_table_built
}

bool run_load_sequence(AppData& data, const QString& working_dir, const QString& cfg_path,
                       LoadSteps& steps) {
    reset_counters(data);
    init_data(data, working_dir);
    if (!cfg_path.isEmpty())
        data.settings.paths.cfg_path = cfg_path;
    // An ending here comes before the state file is read, so end_proc leaves that file alone.
    if (const Result<> read = read_configuration(data); !read.ok()) {
        steps.fail(read.failure(), EndMode::fatal);
        return false;
    }
    read_state(data);
    if (const Result<> checked = check_files_report(data); !checked.ok()) {
        steps.fail(checked.failure(), EndMode::fatal_no_save);
        return false;
    }
    if (!steps.may_load(data))
        return false;
    // The readers report memory that runs out as their own numbered message; memory that runs
    // out anywhere else while the tables are filled ends the program the same way, never with
    // an abort.
    bool loaded = false;
    try {
        loaded = load_qso_file(data, steps) && load_remarks_file(data, steps) &&
                 load_master_file(data, steps);
        if (loaded && steps.builds_work_table())
            build_city_work_table(data, steps);
        if (ReadAhead* ahead = steps.read_ahead())
            ahead->finish(data);
    } catch (const std::bad_alloc&) {
        steps.fail(out_of_memory_message(), EndMode::fatal);
        return false;
    }
    return loaded;
}

} // namespace ruskel
