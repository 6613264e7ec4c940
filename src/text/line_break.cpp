// SPDX-License-Identifier: MIT
#include "text/line_break.h"

namespace ruskel {

// One pass over the characters: start-up reads two such files, and a pattern compiled for
// three kinds of line end would cost more than reading them.
QStringList text_file_lines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines.append(text.mid(start));
    return lines;
}

} // namespace ruskel
