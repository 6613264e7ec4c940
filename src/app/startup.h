// SPDX-License-Identifier: MIT
#pragma once
// The start-up sequence of the program, from the titles to the callsign window with its
// keyword box focused. The program and the tests run this same function.

#include "app/app_data.h"
#include "app/toolkit.h"

#include <QString>
#include <QStringList>

namespace ruskel {

class ReadAhead;

struct StartupEnvironment {
    QString working_dir;   // the current folder at start-up
    QStringList arguments; // the command-line arguments after the program name
    QString lock_dir;      // folder of the single-instance lock
    // The data files loaded ahead while the toolkit started; none when start-up reads them.
    ReadAhead* read_ahead = nullptr;
};

// version_text, title_long and title_short.
void set_titles(RunSettings& settings);

// The configuration path the command line gives, empty when it gives none. The shell has
// already split the line into arguments; they are joined again with one blank each and taken
// as one whole path, quotation marks kept as they arrived.
QString cfg_path_from_arguments(const QStringList& arguments);

// The text of the first-run notice.
QString first_run_notice();

// Runs start-up to its end: on return the callsign window is open. Every other outcome ends
// the process through the toolkit (a second instance, Cancel on the notice, a fatal error).
void run_startup(AppData& data, Toolkit& toolkit, const StartupEnvironment& environment);

} // namespace ruskel
