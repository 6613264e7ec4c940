// SPDX-License-Identifier: MIT
#pragma once
// The termination routine: the caller's message, the state file, the windows closed in order,
// the tables freed under a countdown in the progress window, then the end of the process.

#include "app/app_data.h"
#include "app/toolkit.h"

#include <QString>
#include <cstdint>

namespace ruskel {

// How the program ends, by the message end_proc shows and whether the state file is kept. Each
// mode keeps the 16-bit number it has always had.
enum class EndMode : int16_t {
    fatal = 0,          // a fatal error: the report, then the state file is written
    ask_quit = -1,      // the user asked to quit: Yes ends with the state file written, No returns
    fatal_no_save = -2, // a fatal error before any state is worth keeping: the file is left alone
};

// Exit codes of the process.
inline constexpr int exit_user_quit = 0;
inline constexpr int exit_fatal = 1;

// ask_quit shows message with Yes / No and returns at once on No, with nothing changed. Every
// other path ends the process: fatal and fatal_no_save show message + a blank line +
// "強制終了します。". A mode of another number is taken as fatal_no_save (the state file is
// not written).
void end_proc(AppData& data, Toolkit& toolkit, const QString& message, EndMode mode);

// Lets the next start run: every ending calls this just before the process ends (the system
// would drop the lock with the process anyway).
void release_instance_lock(AppData& data);

// end_proc for the fatal modes, for callers that cannot go on.
[[noreturn]] void end_proc_fatal(AppData& data, Toolkit& toolkit, const QString& message,
                                 EndMode mode);

} // namespace ruskel
