// SPDX-License-Identifier: MIT
#pragma once
// The one line break of the program's messages, labels and text files.

#include <QString>
#include <QStringList>

namespace ruskel {

// CR followed by LF.
inline QString crlf() {
    return QStringLiteral("\r\n");
}

// The lines of a text file as the program reads its own files: CR LF, a lone LF and a lone CR
// each end a line. A file that ends with a line break ends with an empty line.
QStringList text_file_lines(const QString& text);

} // namespace ruskel
