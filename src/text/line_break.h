// SPDX-License-Identifier: MIT
#pragma once
// The one line break of the program's messages, labels and text files.

#include <QString>

namespace ruskel {

// CR followed by LF.
inline QString crlf() {
    return QStringLiteral("\r\n");
}

} // namespace ruskel
