// SPDX-License-Identifier: MIT
#pragma once
// The number a message's text carries, read back from the text, so that a test can check that
// a failure's number is the one its text shows.

#include <QRegularExpression>
#include <QString>
#include <cstdint>

namespace ruskel::testing {

// The three digits of the first "。(nnn)" in text; 0 for a text without one (an empty text
// included).
inline int16_t message_number_in(const QString& text) {
    static const QRegularExpression mark(QStringLiteral("。\\((\\d{3})\\)"));
    const QRegularExpressionMatch match = mark.match(text);
    return match.hasMatch() ? static_cast<int16_t>(match.captured(1).toInt()) : int16_t{0};
}

} // namespace ruskel::testing
