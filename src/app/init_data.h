// SPDX-License-Identifier: MIT
#pragma once
// The first step of start-up: default paths, the fixed tables and the defaults that the
// configuration and state files may override later. Reads no file.

#include "app/app_data.h"

#include <QString>

namespace ruskel {

// working_dir is the current working directory at start-up; the data, configuration and state
// files are looked for there.
void init_data(AppData& data, const QString& working_dir);

} // namespace ruskel
