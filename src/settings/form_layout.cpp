// SPDX-License-Identifier: MIT
#include "settings/form_layout.h"
