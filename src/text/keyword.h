// SPDX-License-Identifier: MIT
#pragma once
// Search keyword normalisation and the two text comparisons the program uses.

#include <QString>
#include <QStringView>

namespace ruskel {

// Full-width ASCII (U+FF01..U+FF5E) and U+3000 to half-width, full-width katakana to half-width
// katakana (voiced and semi-voiced marks as separate U+FF9E / U+FF9F), everything else (hiragana,
// kanji, ...) unchanged; then lower-case letters to upper case. Blanks are kept.
// Upper-casing uses the simple one-to-one mapping of every script (Greek and Cyrillic letters of
// code page 932 included), so the length never changes and "ß" stays as it is. The punctuation
// and marks 、。「」・ー゛゜ become ､｡｢｣･ｰﾞﾟ, as a name stored in half-width katakana has them;
// ￥ and the other signs whose half-width form code page 932 cannot hold stay, and so do the
// katakana without a half-width form (ヮ, ヰ, ヱ, ヵ, ヶ, ヸ, ヹ).
QString normalise_keyword(QStringView text);

// Character-by-character comparison by character code; upper and lower case differ.
bool equals_exact(QStringView a, QStringView b);

// Comparison that ignores letter case, as the Japanese locale compares texts for equality:
// simple case folding, so full-width and half-width forms and hiragana and katakana still differ.
bool equals_ignoring_case(QStringView a, QStringView b);

// The ASCII letter a..z as its capital, every other character unchanged. The field tests of the
// searches compare the letters of a field without regard to case, while everything else
// (full-width letters, kana, digits, signs) is compared by character code.
constexpr char16_t ascii_upper(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - (u'a' - u'A')) : c;
}

// Equal when the two texts differ at most in the case of ASCII letters.
bool equals_ascii_ignoring_case(QStringView a, QStringView b);

// True when part occurs somewhere in text, ASCII letters compared without regard to case.
bool contains_ascii_ignoring_case(QStringView text, QStringView part);

} // namespace ruskel
