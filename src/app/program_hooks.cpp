// SPDX-License-Identifier: MIT
#include "app/program_hooks.h"

namespace ruskel {

ProgramHooks program_hooks() {
    ProgramHooks hooks;
    // read_cfg: the configuration reader is wired here once settings/ has it; until then the
    // data paths and capacities stay at their defaults.
    // read_state_file / write_state_file: the state file (form_setting 100 / 200) is wired here
    // once settings/ has it; until then every run shows the first-run notice and nothing is
    // written at the end.
    return hooks;
}

} // namespace ruskel
