// SPDX-License-Identifier: MIT
#pragma once
// The wildcard language of the keyword box. A pattern matches a target only when it covers the
// whole target:
//   ?          any one character
//   *          any run of characters, also an empty one
//   #          any one digit 0..9
//   [list]     any one character of the list; "a-b" inside stands for every character whose
//              code lies from a to b inclusive
//   [!list]    any one character not in the list
//   other      that character only (upper and lower case differ)
// Inside brackets "?", "*" and "#" stand for themselves.
//
// A pattern is compiled once per search into a short program and then tried against many
// targets without allocating. A malformed pattern (a "[" without its "]", or a range whose first
// character comes after its second, such as [Z-A]) compiles to a program that matches nothing:
// the search then simply finds no contact by it, and nothing stops half-way.
//
// Characters are UTF-16 code units; the texts of the HAMLOG files come from code page 932,
// which has no characters outside the Basic Multilingual Plane.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

namespace ruskel {

class Pattern {
public:
    // The empty pattern, which matches only the empty text.
    Pattern() = default;
    explicit Pattern(QStringView pattern);

    bool matches(QStringView target) const;

    // False for a malformed pattern (it then matches nothing).
    bool is_valid() const { return m_valid; }
    // True when the pattern holds no wildcard, so matching is a plain comparison.
    bool is_literal() const { return m_literal; }

private:
    enum class Op : uint8_t { Char, AnyChar, Digit, Set, NotSet, Star };
    struct Step {
        Op op = Op::Char;
        char16_t ch = 0;    // Op::Char
        uint32_t first = 0; // Op::Set / Op::NotSet: ranges [first, first + count)
        uint32_t count = 0;
    };
    struct Range {
        char16_t low;
        char16_t high;
    };

    bool compile(QStringView pattern);
    bool step_accepts(const Step& step, char16_t c) const;
    bool equals_literal(const char16_t* text) const;
    bool steps_accept(qsizetype first_step, qsizetype count, const char16_t* text) const;
    bool matches_between_stars(const char16_t* text, qsizetype n) const;

    std::vector<Step> m_steps;
    std::vector<Range> m_ranges;
    std::vector<char16_t> m_literal_text; // the whole pattern, when it is literal
    qsizetype m_fixed_length = 0;         // characters every match needs (non-star steps)
    bool m_has_star = false;
    // With stars: the steps before the first star and after the last one take one character
    // each at the two ends of the target, so they are tried there first.
    qsizetype m_first_star = 0;
    qsizetype m_last_star = 0;
    bool m_valid = true;
    bool m_literal = true;
};

} // namespace ruskel
