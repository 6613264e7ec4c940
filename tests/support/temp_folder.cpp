// SPDX-License-Identifier: MIT
#include "support/temp_folder.h"
