// SPDX-License-Identifier: MIT
#pragma once
// The one line break of the program's messages, labels and text files.

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace ruskel {

// CR followed by LF.
inline QString crlf() {
    return QStringLiteral("\r\n");
}

// The lines of a text file as the program reads its own files: CR LF, a lone LF and a lone CR
// each end a line.
inline QStringList text_file_lines(const QString& text) {
    static const QRegularExpression line_break(QStringLiteral("\r\n|\r|\n"));
    return text.split(line_break);
}

} // namespace ruskel
