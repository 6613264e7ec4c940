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
// A pattern built with LetterCase::ignored takes an ASCII letter of the target as the same
// letter in either case, for a plain character and inside a list alike ("[a-c]" takes B);
// every other character is still compared by its code.
//
// A pattern is compiled once per search into a short program and then tried against many
// targets without allocating. A bracket list becomes sorted, disjoint ranges, and a long one
// also a bitmap, so testing a character against it takes one look-up however long the list is
// written (a binary search past the bitmaps' memory limit); a run of stars
// is one star; matching then takes at most (target length) x (element count) steps. A malformed
// pattern (a "[" without its "]", or a range whose first character comes after its second, such as
// [Z-A]) compiles to a program that matches nothing: the search then simply finds no contact by it,
// and nothing stops half-way.
//
// Characters are UTF-16 code units; the texts of the HAMLOG files come from code page 932,
// which has no characters outside the Basic Multilingual Plane.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

namespace ruskel {

enum class LetterCase : uint8_t { exact, ignored };

class Pattern {
public:
    // The empty pattern, which matches only the empty text.
    Pattern() = default;
    explicit Pattern(QStringView pattern, LetterCase letter_case = LetterCase::exact);

    bool matches(QStringView target) const {
        if (m_ignore_case)
            return matches_folded(target);
        return matches_as_stored(target);
    }

    // The same answer as matches(target), for a caller that has the target both as it is and
    // with its ASCII letters in capitals (as one that reads them from bytes gets at no cost):
    // no folding copy is made.
    bool matches_either_form(QStringView target, QStringView capitals) const {
        return matches_as_stored(m_ignore_case ? capitals : target);
    }
    // False for a malformed pattern (it then matches nothing).
    bool is_valid() const { return m_valid; }
    // True when the pattern holds no wildcard, so matching is a plain comparison.
    bool is_literal() const { return m_literal; }
    // The fewest characters a text must have to match: every element but "*" takes one.
    qsizetype min_length() const { return m_fixed_length; }

private:
    enum class Op : uint8_t { Char, AnyChar, Digit, Set, NotSet, Star };
    struct Step {
        Op op = Op::Char;
        char16_t ch = 0;    // Op::Char
        uint32_t first = 0; // Op::Set / Op::NotSet: ranges [first, first + count)
        uint32_t count = 0;
        // A step that takes one run of character codes (a character, a digit, any character, a
        // list of one range) is tested by one comparison.
        bool single_range = false;
        char16_t low = 0;
        char16_t high = 0;
        // A long list is also a bitmap over its span [low, high], at bits_first in m_bits.
        bool has_bits = false;
        uint32_t bits_first = 0;
    };
    struct Range {
        char16_t low;
        char16_t high;
    };

    bool matches_as_stored(QStringView target) const {
        // Kept inline: a search by a plain keyword runs this on every contact.
        if (m_literal)
            return target.size() == m_literal_size && equals_literal(target.utf16());
        return matches_with_wildcards(target);
    }
    // The target with its ASCII letters in capitals against the folded program.
    bool matches_folded(QStringView target) const;
    void fold_letter_case();

    bool compile(QStringView pattern);
    void merge_ranges(uint32_t first);
    void add_bitmap(Step& step);
    bool in_list(const Step& step, char16_t c) const;
    void describe_as_single_range(Step& step) const;
    bool step_accepts(const Step& step, char16_t c) const;
    // Compares every character without stopping at the first difference: the texts are a few
    // characters long, and a loop whose length does not depend on the data costs no
    // mispredicted branches when a search tries it on every contact.
    bool equals_literal(const char16_t* text) const {
        const char16_t* literal = m_literal_text.data();
        unsigned difference = 0;
        for (qsizetype i = 0; i < m_literal_size; ++i)
            difference |= static_cast<unsigned>(literal[i] ^ text[i]);
        return difference == 0;
    }
    bool matches_with_wildcards(QStringView target) const;
    bool steps_accept(qsizetype first_step, qsizetype count, const char16_t* text) const;
    bool matches_between_stars(const char16_t* text, qsizetype n) const;

    std::vector<Step> m_steps;
    std::vector<Range> m_ranges;
    std::vector<uint64_t> m_bits;
    std::vector<char16_t> m_literal_text; // the whole pattern, when it is literal
    qsizetype m_literal_size = 0;
    qsizetype m_fixed_length = 0; // characters every match needs (non-star steps)
    bool m_has_star = false;
    // With stars: the steps before the first star and after the last one take one character
    // each at the two ends of the target, so they are tried there first.
    qsizetype m_first_star = 0;
    qsizetype m_last_star = 0;
    bool m_valid = true;
    bool m_literal = true;
    bool m_ignore_case = false;
};

} // namespace ruskel
