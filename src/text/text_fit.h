// SPDX-License-Identifier: MIT
#pragma once
// Fitting and reading texts: widths counted in code page 932 bytes, numbers in texts.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace ruskel {

// Fits text to exactly |width| code page 932 bytes, padding with half-width blanks.
// width > 0: left-aligned (text, then blanks, cut to the first width bytes);
// width < 0: right-aligned (blanks, then text, keeping the last -width bytes);
// width 0: the empty text.
// A cut that would split a double-byte character replaces the half that remains by one blank,
// so the result is always exactly |width| bytes and never holds half a character.
QString fix_width(QStringView text, int width);

// Removes leading and trailing half-width blanks (U+0020) only.
QStringView trim_blanks(QStringView text);

// The numeric value of a text: blanks before the number are skipped, then the longest leading
// decimal number (optional sign, digits, optional decimal point and digits) is taken; a text
// that does not begin with a number gives 0. No exponent: "1e3" gives 1. Only half-width
// blanks are skipped and only ASCII digits count; digits on either side of the point are
// enough (" .5" gives 0.5, "5." gives 5), a sign or point alone gives 0, "inf" and "nan" too.
double numeric_value(QStringView text);
// The same, but empty when the leading number is too long for a double to hold (hundreds of
// digits), where numeric_value gives 0: a settings file must not read such a number as 0.
std::optional<double> numeric_value_held(QStringView text);

// n in plain decimal digits, "-" before a negative number, no blanks.
QString decimal(int64_t n);

} // namespace ruskel
