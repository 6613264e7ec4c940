// SPDX-License-Identifier: MIT
#pragma once
// The steps of start-up and shutdown that belong to other modules and are reached through a
// hook: the configuration file and the state file. A hook that is
// not set is skipped, so the program runs with the defaults until that module is wired in
// program_hooks().

#include <QString>
#include <functional>

namespace ruskel {

struct AppData;
class Toolkit;

struct ProgramHooks {
    // RUSKEL.CFG at paths.cfg_path (read_cfg). Returns the fatal message of a bad font entry,
    // empty when the file was read or is absent; start-up hands a message to end_proc.
    std::function<QString(AppData&)> read_cfg;
    // RUSKEL.INI at paths.ini_path (form_setting(100)): first_run_done, the window rows and
    // the search conditions. Fails soft: defaults are left as they are.
    std::function<void(AppData&)> read_state_file;
    // RUSKEL.INI written at the end of a run (form_setting(200)), by end_proc.
    std::function<void(AppData&)> write_state_file;
};

// The hooks of the modules that the program has so far.
ProgramHooks program_hooks();

} // namespace ruskel
