// SPDX-License-Identifier: MIT
#include "app/settings_files.h"

#include "conditions/date_rules.h"
#include "settings/geometry.h"
#include "settings/window_numbers.h"

#include <QDate>
#include <cstdio>

namespace ruskel {

ConfigTargets config_targets(AppData& data) {
    return ConfigTargets{data.settings.paths,
                         data.settings.font_list,
                         data.settings.marks,
                         data.settings.form_layout,
                         data.settings.detail_label_offset,
                         data.log.capacities.qso_capacity,
                         data.log.capacities.city_list_capacity};
}

StateFileTargets state_file_targets(AppData& data) {
    return StateFileTargets{data.settings.form_layout,   data.first_run_done,
                            data.search.conditions,      data.search.pref_index,
                            data.search.reading_initial, data.windows.log_visible};
}

Result<> read_configuration(AppData& data) {
    return read_cfg(data.settings.paths.cfg_path, config_targets(data));
}

StateFileRead read_state(AppData& data) {
    const StateFileRead outcome = read_state_file(
        data.settings.paths.ini_path, data.settings.title_long, state_file_targets(data),
        today_text(QDate::currentDate()), default_prefecture);
    data.state_file_read = true;
    give_least_size(data.settings.form_layout.row(callsign_window), form1_resize_rule);
    give_least_size(data.settings.form_layout.row(city_window), form4_resize_rule);
    if (outcome == StateFileRead::too_large)
        std::fprintf(stderr,
                     "ruskel: %s is larger than %lld bytes, which no state file reaches; it is "
                     "taken as damaged and the defaults apply\n",
                     qPrintable(data.settings.paths.ini_path),
                     static_cast<long long>(largest_settings_file));
    return outcome;
}

void write_state(AppData& data, Toolkit& toolkit) {
    for (int w = 1; w <= window_count; ++w)
        if (toolkit.window_loaded(w))
            toolkit.store_window_layout(w);
    if (!data.state_file_read)
        return;
    const StateFileSource source{data.settings.form_layout, data.search.conditions,
                                 data.search.pref_index, data.search.reading_initial,
                                 data.windows.log_visible};
    FileWriteOptions options;
    options.loaded_files = {data.settings.paths.dbs_path, data.settings.paths.dbr_path,
                            data.settings.paths.mas_path};
    const FileWriteResult written = write_state_file(
        data.settings.paths.ini_path, state_file_bytes(data.settings.title_long, source), options);
    // No box: the program ends either way, and the earlier file stays whole.
    if (!written.ok())
        std::fprintf(stderr, "ruskel: the state file was not written: %s\n",
                     qPrintable(written.message()));
}

FileWriteResult write_state_file(const QString& ini_path, const QByteArray& bytes,
                                 const FileWriteOptions& options) {
    return write_file(ini_path, bytes, options);
}

void remove_stale_state_temporaries(const DataPaths& paths) {
    remove_stale_temporaries(paths.ini_path, process_start_time());
}

} // namespace ruskel
