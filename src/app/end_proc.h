// SPDX-License-Identifier: MIT
#pragma once
// The termination routine: the caller's message, the state file, the windows closed in order,
// the tables freed under a countdown in the progress window, then the end of the process.

#include "app/app_data.h"
#include "app/toolkit.h"

#include <QString>
#include <cstdint>

namespace ruskel {

namespace end_mode {
inline constexpr int16_t fatal = 0;          // fatal error, the state file is written
inline constexpr int16_t ask_quit = -1;      // the user asked to quit: Yes / No
inline constexpr int16_t fatal_no_save = -2; // fatal error before any state is worth keeping
} // namespace end_mode

// Exit codes of the process.
inline constexpr int exit_user_quit = 0;
inline constexpr int exit_fatal = 1;

// Mode -1 shows message with Yes / No and returns at once on No, with nothing changed. Every
// other path ends the process: mode 0 and -2 show message + a blank line + "強制終了します。".
// Modes other than 0 and -1 are treated as -2 (the state file is not written).
void end_proc(AppData& data, Toolkit& toolkit, const QString& message, int16_t mode);

// Lets the next start run: every ending calls this just before the process ends (the system
// would drop the lock with the process anyway).
void release_instance_lock(AppData& data);

// end_proc for the fatal modes 0 and -2, for callers that cannot go on.
[[noreturn]] void end_proc_fatal(AppData& data, Toolkit& toolkit, const QString& message,
                                 int16_t mode);

} // namespace ruskel
