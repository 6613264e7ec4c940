// SPDX-License-Identifier: MIT
#include "conditions/pattern.h"

#include "text/keyword.h"

#include <QVarLengthArray>
#include <algorithm>

namespace ruskel {

Pattern::Pattern(QStringView pattern, LetterCase letter_case) {
    m_valid = compile(pattern);
    if (!m_valid) {
        m_steps.clear();
        m_ranges.clear();
        m_literal_text.clear();
        m_literal = false;
        return;
    }
    if (letter_case == LetterCase::ignored)
        fold_letter_case();
}

// The target is matched with its letters a..z as A..Z, so the program takes the capital of every
// small letter it holds: a plain letter becomes its capital, and a list that holds small letters
// also holds their capitals (then the small letters themselves can no longer be met, and a
// negated list refuses a letter in both cases).
void Pattern::fold_letter_case() {
    m_ignore_case = true;
    for (char16_t& c : m_literal_text)
        c = ascii_upper(c);
    for (Step& step : m_steps) {
        if (step.op == Op::Char) {
            step.ch = ascii_upper(step.ch);
            step.low = step.high = step.ch;
            continue;
        }
        if (step.op != Op::Set && step.op != Op::NotSet)
            continue;
        // The list is rebuilt at the end of m_ranges with the capitals added, then sorted and
        // joined again; the old ranges stay unused where they were.
        const auto first = static_cast<uint32_t>(m_ranges.size());
        for (uint32_t i = step.first; i < step.first + step.count; ++i) {
            const Range range = m_ranges[i];
            m_ranges.push_back(range);
            const char16_t low = std::max(range.low, u'a');
            const char16_t high = std::min(range.high, u'z');
            if (low <= high)
                m_ranges.push_back({ascii_upper(low), ascii_upper(high)});
        }
        merge_ranges(first);
        step.first = first;
        step.count = static_cast<uint32_t>(m_ranges.size()) - first;
        step.single_range = false;
        step.has_bits = false;
        add_bitmap(step);
        describe_as_single_range(step);
    }
}

bool Pattern::matches_folded(QStringView target) const {
    // Fields are a few characters long; a longer target is copied to the heap.
    QVarLengthArray<char16_t, 32> folded(target.size());
    for (qsizetype i = 0; i < target.size(); ++i)
        folded[i] = ascii_upper(target[i].unicode());
    return matches_as_stored(QStringView(folded.data(), folded.size()));
}

bool Pattern::compile(QStringView pattern) {
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = pattern[i].unicode();
        Step step;
        switch (c) {
        case u'?':
            step.op = Op::AnyChar;
            break;
        case u'#':
            step.op = Op::Digit;
            break;
        case u'*':
            // A run of stars matches what one star matches.
            if (!m_steps.empty() && m_steps.back().op == Op::Star)
                continue;
            step.op = Op::Star;
            break;
        case u'[': {
            qsizetype j = i + 1;
            const bool negated = j < n && pattern[j] == u'!';
            if (negated)
                ++j;
            const qsizetype close = pattern.indexOf(u']', j);
            if (close < 0)
                return false;
            step.op = negated ? Op::NotSet : Op::Set;
            step.first = static_cast<uint32_t>(m_ranges.size());
            while (j < close) {
                const char16_t low = pattern[j].unicode();
                if (j + 2 < close && pattern[j + 1] == u'-') {
                    const char16_t high = pattern[j + 2].unicode();
                    if (low > high)
                        return false;
                    m_ranges.push_back({low, high});
                    j += 3;
                } else {
                    m_ranges.push_back({low, low});
                    ++j;
                }
            }
            merge_ranges(step.first);
            step.count = static_cast<uint32_t>(m_ranges.size()) - step.first;
            add_bitmap(step);
            i = close;
            break;
        }
        default:
            step.op = Op::Char;
            step.ch = c;
            break;
        }
        m_steps.push_back(step);
    }

    for (Step& step : m_steps)
        describe_as_single_range(step);

    const auto is_star = [](const Step& s) { return s.op == Op::Star; };
    const auto first_star = std::find_if(m_steps.begin(), m_steps.end(), is_star);
    m_has_star = first_star != m_steps.end();
    if (m_has_star) {
        m_first_star = first_star - m_steps.begin();
        m_last_star =
            std::find_if(m_steps.rbegin(), m_steps.rend(), is_star).base() - m_steps.begin() - 1;
    }
    m_fixed_length = std::count_if(m_steps.begin(), m_steps.end(),
                                   [](const Step& s) { return s.op != Op::Star; });
    m_literal =
        std::all_of(m_steps.begin(), m_steps.end(), [](const Step& s) { return s.op == Op::Char; });
    if (m_literal) {
        m_literal_text.reserve(m_steps.size());
        for (const Step& s : m_steps)
            m_literal_text.push_back(s.ch);
        m_literal_size = static_cast<qsizetype>(m_literal_text.size());
    }
    return true;
}

void Pattern::describe_as_single_range(Step& step) const {
    switch (step.op) {
    case Op::Char:
        step = {step.op, step.ch, 0, 0, true, step.ch, step.ch};
        break;
    case Op::AnyChar:
        step = {step.op, 0, 0, 0, true, 0, 0xFFFF};
        break;
    case Op::Digit:
        step = {step.op, 0, 0, 0, true, u'0', u'9'};
        break;
    case Op::Set:
        if (step.count == 1) {
            const Range& range = m_ranges[step.first];
            step.single_range = true;
            step.low = range.low;
            step.high = range.high;
        }
        break;
    case Op::NotSet:
    case Op::Star:
        break;
    }
}

// Sorts the ranges of the list that starts at first and joins those that overlap or touch, so
// that a character is looked up among disjoint ranges in ascending order: a list of any length
// ("[" and 130,000 characters) then costs a binary search per character, not a walk.
void Pattern::merge_ranges(uint32_t first) {
    const auto begin = m_ranges.begin() + first;
    std::sort(begin, m_ranges.end(), [](const Range& a, const Range& b) { return a.low < b.low; });
    auto out = begin;
    for (auto it = begin; it != m_ranges.end(); ++it) {
        if (out != begin &&
            static_cast<uint32_t>(it->low) <= static_cast<uint32_t>((out - 1)->high) + 1)
            (out - 1)->high = std::max((out - 1)->high, it->high);
        else
            *out++ = *it;
    }
    m_ranges.erase(out, m_ranges.end());
}

// A list of more ranges than a short walk takes gets a bitmap of its span, as long as the
// bitmaps of the pattern stay within 512 KiB (every character code of 64 lists).
void Pattern::add_bitmap(Step& step) {
    constexpr uint32_t walked = 8;
    constexpr size_t most_words = 64 * 65536 / 64;
    if (step.count <= walked)
        return;
    const Range* range = m_ranges.data() + step.first;
    const char16_t low = range[0].low;
    const char16_t high = range[step.count - 1].high;
    const size_t words = (static_cast<size_t>(high - low) + 64) / 64;
    if (m_bits.size() + words > most_words)
        return;
    step.has_bits = true;
    step.bits_first = static_cast<uint32_t>(m_bits.size());
    step.low = low;
    step.high = high;
    m_bits.resize(m_bits.size() + words, 0);
    uint64_t* bits = m_bits.data() + step.bits_first;
    for (uint32_t i = 0; i < step.count; ++i) {
        for (uint32_t c = range[i].low; c <= range[i].high; ++c)
            bits[(c - low) / 64] |= uint64_t{1} << ((c - low) % 64);
    }
}

bool Pattern::in_list(const Step& step, char16_t c) const {
    if (step.has_bits) {
        if (c < step.low || c > step.high)
            return false;
        const uint32_t at = static_cast<uint32_t>(c - step.low);
        return (m_bits[step.bits_first + at / 64] >> (at % 64)) & 1u;
    }
    const Range* range = m_ranges.data() + step.first;
    constexpr uint32_t walked = 8; // a short list is walked without branches
    if (step.count <= walked) {
        bool found = false;
        for (uint32_t i = 0; i < step.count; ++i)
            found |= (c >= range[i].low) & (c <= range[i].high);
        return found;
    }
    // The last range that starts at or before c is the only one that can hold it.
    const Range* after = std::upper_bound(
        range, range + step.count, c, [](char16_t value, const Range& r) { return value < r.low; });
    return after != range && c <= (after - 1)->high;
}

bool Pattern::step_accepts(const Step& step, char16_t c) const {
    if (step.single_range)
        return static_cast<char16_t>(c - step.low) <= static_cast<char16_t>(step.high - step.low);
    switch (step.op) {
    case Op::Char:
        return c == step.ch;
    case Op::AnyChar:
        return true;
    case Op::Digit:
        return c >= u'0' && c <= u'9';
    case Op::Set:
    case Op::NotSet:
        return in_list(step, c) == (step.op == Op::Set);
    case Op::Star:
        break;
    }
    return false;
}

// Tries every step, without stopping at the first one that fails: the order of the steps is
// the same for every target, so the only branch that depends on the target is the last one.
bool Pattern::steps_accept(qsizetype first_step, qsizetype count, const char16_t* text) const {
    bool accepted = true;
    const Step* steps = m_steps.data() + first_step;
    for (qsizetype i = 0; i < count; ++i) {
        const Step& step = steps[i];
        if (step.single_range)
            accepted &= static_cast<char16_t>(text[i] - step.low) <=
                        static_cast<char16_t>(step.high - step.low);
        else
            accepted &= step_accepts(step, text[i]);
    }
    return accepted;
}

bool Pattern::matches_with_wildcards(QStringView target) const {
    if (!m_valid)
        return false;
    const qsizetype n = target.size();
    const char16_t* text = target.utf16();
    if (!m_has_star)
        return n == m_fixed_length && steps_accept(0, n, text);
    if (n < m_fixed_length)
        return false;
    const qsizetype m = static_cast<qsizetype>(m_steps.size());
    const qsizetype head = m_first_star;
    const qsizetype tail = m - 1 - m_last_star;
    if (!steps_accept(0, head, text) || !steps_accept(m_last_star + 1, tail, text + n - tail))
        return false;
    // One star takes whatever lies between the two ends.
    return m_first_star == m_last_star || matches_between_stars(text + head, n - head - tail);
}

// The steps from the first star to the last one against the middle of the target: greedy
// matching that, on a mismatch, lets the last star seen take one more character. Every step
// other than a star takes exactly one character, so this finds a match whenever one exists, in
// at most (text length) x (program length) steps however many stars the pattern has.
bool Pattern::matches_between_stars(const char16_t* text, qsizetype n) const {
    // "*x*", one element between two stars, the commonest form: any character x takes.
    if (m_last_star - m_first_star == 2) {
        const Step& only = m_steps[m_first_star + 1];
        for (qsizetype i = 0; i < n; ++i)
            if (step_accepts(only, text[i]))
                return true;
        return false;
    }
    const qsizetype m = m_last_star + 1;
    qsizetype ti = 0;
    qsizetype si = m_first_star;
    qsizetype star_si = -1;
    qsizetype star_ti = 0;
    while (ti < n) {
        if (si < m && m_steps[si].op == Op::Star) {
            star_si = si++;
            star_ti = ti;
        } else if (si < m && step_accepts(m_steps[si], text[ti])) {
            ++si;
            ++ti;
        } else if (star_si >= 0) {
            si = star_si + 1;
            ti = ++star_ti;
        } else {
            return false;
        }
    }
    while (si < m && m_steps[si].op == Op::Star)
        ++si;
    return si == m;
}

} // namespace ruskel
