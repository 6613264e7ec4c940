// SPDX-License-Identifier: MIT
#pragma once
// Output of ruskel-query: UTF-8, one LF after each line, whatever the line breaks inside.

#include <QString>
#include <cstdio>

namespace ruskel {

struct QueryOutput {
    FILE* out;
    FILE* err;

    void line(const QString& text) const { write(out, text); }
    // Messages of the program keep their wording; their CR LF breaks become LF.
    void error(const QString& text) const { write(err, text); }

    // Text as it is, line breaks included (the CR LF of a CSV row stays).
    void text(const QString& text) const {
        const QByteArray bytes = text.toUtf8();
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), out);
    }

private:
    static void write(FILE* stream, QString text) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (!text.endsWith(u'\n'))
            text.append(u'\n');
        const QByteArray bytes = text.toUtf8();
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    }
};

} // namespace ruskel
