// SPDX-License-Identifier: MIT
#pragma once
// The first step of start-up: default paths, the fixed tables and the defaults that the
// configuration and state files may override later. Reads no file.

#include "app/app_data.h"

#include <QString>

namespace ruskel {

// Font group sizes in points of each window before the configuration and state files are read;
// 0 marks a group without a default font.
int16_t default_font_size(int window, int group);

// working_dir is the current working directory at start-up; the data, configuration and state
// files are looked for there.
void init_data(AppData& data, const QString& working_dir);

} // namespace ruskel
