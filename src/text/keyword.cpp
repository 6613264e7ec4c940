// SPDX-License-Identifier: MIT
#include "text/keyword.h"

#include <QChar>

#include <array>

namespace ruskel {

namespace {

constexpr char32_t katakana_first = 0x30A1; // ァ
constexpr char32_t katakana_last = 0x30FA;  // ヺ
constexpr char16_t combining_voiced = 0x3099;
constexpr char16_t combining_semi_voiced = 0x309A;
constexpr char16_t half_voiced_mark = 0xFF9E;
constexpr char16_t half_semi_voiced_mark = 0xFF9F;

// Half-width form of each full-width katakana: base and an optional mark, both 0 when the kana
// has no half-width form (ヮ, ヰ, ヱ, ヵ, ヶ and their voiced forms stay as they are).
struct HalfKana {
    char16_t base = 0;
    char16_t mark = 0;
};
using KanaTable = std::array<HalfKana, katakana_last - katakana_first + 1>;

char16_t half_mark_of(char32_t combining) {
    if (combining == combining_voiced)
        return half_voiced_mark;
    if (combining == combining_semi_voiced)
        return half_semi_voiced_mark;
    return 0;
}

// Built from the Unicode character data: every half-width katakana U+FF66..U+FF9D names its
// full-width letter in its <narrow> decomposition, and a voiced kana decomposes canonically
// into its base letter and a combining mark. The prolonged sound mark ｰ is taken from the
// punctuation table below, with the other marks that lie outside the katakana letters.
KanaTable build_kana_table() {
    KanaTable table{};
    std::array<char16_t, katakana_last - katakana_first + 1> half_of{};
    for (char16_t half = 0xFF66; half <= 0xFF9D; ++half) {
        if (half == 0xFF70)
            continue; // ｰ
        const QString full = QChar::decomposition(half);
        if (full.size() != 1)
            continue;
        const char32_t c = full[0].unicode();
        if (c >= katakana_first && c <= katakana_last)
            half_of[c - katakana_first] = half;
    }
    for (char32_t c = katakana_first; c <= katakana_last; ++c) {
        HalfKana& entry = table[c - katakana_first];
        if (half_of[c - katakana_first] != 0) {
            entry.base = half_of[c - katakana_first];
            continue;
        }
        const QString parts = QChar::decomposition(c);
        if (parts.size() != 2)
            continue;
        const char32_t base = parts[0].unicode();
        const char16_t mark = half_mark_of(parts[1].unicode());
        if (base < katakana_first || base > katakana_last || mark == 0)
            continue;
        if (half_of[base - katakana_first] == 0)
            continue;
        entry.base = half_of[base - katakana_first];
        entry.mark = mark;
    }
    return table;
}

const KanaTable& kana_table() {
    static const KanaTable table = build_kana_table();
    return table;
}

// Japanese punctuation and marks with a half-width form in code page 932: 、。「」・ー and the
// spacing voiced and semi-voiced marks ゛゜. (Other full-width signs such as ￥ have
// half-width forms that code page 932 text never holds; they stay.)
char16_t half_punctuation_of(char32_t c) {
    switch (c) {
    case 0x3001: // 、
        return 0xFF64;
    case 0x3002: // 。
        return 0xFF61;
    case 0x300C: // 「
        return 0xFF62;
    case 0x300D: // 」
        return 0xFF63;
    case 0x30FB: // ・
        return 0xFF65;
    case 0x30FC: // ー
        return 0xFF70;
    case 0x309B: // ゛
        return half_voiced_mark;
    case 0x309C: // ゜
        return half_semi_voiced_mark;
    default:
        return 0;
    }
}

void append_code_point(QString& out, char32_t c) {
    if (QChar::requiresSurrogates(c)) {
        out.append(QChar(QChar::highSurrogate(c)));
        out.append(QChar(QChar::lowSurrogate(c)));
    } else {
        out.append(QChar(static_cast<char16_t>(c)));
    }
}

// Appends the half-width form of c, upper-cased.
void append_normalised(QString& out, char32_t c) {
    if (c == 0x3000) {
        out.append(u' ');
        return;
    }
    if (c >= 0xFF01 && c <= 0xFF5E) {
        append_code_point(out, QChar::toUpper(c - 0xFEE0));
        return;
    }
    if (c >= katakana_first && c <= katakana_last) {
        const HalfKana& kana = kana_table()[c - katakana_first];
        if (kana.base != 0) {
            out.append(QChar(kana.base));
            if (kana.mark != 0)
                out.append(QChar(kana.mark));
            return;
        }
    }
    const char16_t mark = half_mark_of(c);
    if (mark != 0) {
        out.append(QChar(mark));
        return;
    }
    const char16_t punctuation = half_punctuation_of(c);
    if (punctuation != 0) {
        out.append(QChar(punctuation));
        return;
    }
    append_code_point(out, QChar::toUpper(c));
}

} // namespace

QString normalise_keyword(QStringView text) {
    QString out;
    out.reserve(text.size() + 4);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            append_normalised(out, QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
            ++i;
        } else {
            append_normalised(out, unit);
        }
    }
    return out;
}

bool equals_exact(QStringView a, QStringView b) {
    return a == b;
}

bool equals_ignoring_case(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

namespace {

bool same_ascii_ignoring_case(const QChar* a, const QChar* b, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i)
        if (ascii_upper(a[i].unicode()) != ascii_upper(b[i].unicode()))
            return false;
    return true;
}

} // namespace

bool equals_ascii_ignoring_case(QStringView a, QStringView b) {
    return a.size() == b.size() && same_ascii_ignoring_case(a.data(), b.data(), a.size());
}

bool contains_ascii_ignoring_case(QStringView text, QStringView part) {
    const qsizetype n = part.size();
    for (qsizetype at = 0; at + n <= text.size(); ++at)
        if (same_ascii_ignoring_case(text.data() + at, part.data(), n))
            return true;
    return false;
}

} // namespace ruskel
