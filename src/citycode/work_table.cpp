// SPDX-License-Identifier: MIT
#include "citycode/work_table.h"

#include "conditions/band_slot.h"
#include "conditions/contact_tests.h"
#include "text/line_break.h"
#include "text/text_fit.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <system_error>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace ruskel {

namespace {

constexpr int class_lists = 4; // 市, 郡, 区 and 町村: the lists a code is looked up in
constexpr int longest_code = 6;

bool is_digit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

bool is_letter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// The prefecture number of a code: the numeric value of its first two characters, 0 when it
// is not one of 1..47.
int16_t prefecture_of(QStringView code) {
    if (code.size() < 2)
        return 0;
    const char16_t c0 = code[0].unicode();
    const char16_t c1 = code[1].unicode();
    double value = 0;
    if (is_digit(c0) && is_digit(c1))
        value = (c0 - u'0') * 10 + (c1 - u'0');
    else
        value = numeric_value(code.left(2));
    if (value < 1 || value > pref_count)
        return 0;
    return static_cast<int16_t>(value);
}

// N bytes from p as one number, byte i at bits 8i..8i+7: a field read in one or two loads rather
// than byte by byte. Two loads that overlap give the same bytes twice, which the "or" keeps as
// they are; copying N bytes into a number in memory instead would make its load wait for the
// copy's smaller stores.
template <typename Word> uint64_t word_at(const char* p) {
    Word word;
    std::memcpy(&word, p, sizeof word);
    return word;
}
template <int N> uint64_t bytes_at(const char* p) {
    static_assert(N >= 2 && N <= 8);
    if constexpr (std::endian::native != std::endian::little) {
        uint64_t value = 0;
        for (int i = 0; i < N; ++i)
            value |= static_cast<uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
        return value;
    } else if constexpr (N == 8) {
        return word_at<uint64_t>(p);
    } else if constexpr (N >= 4) {
        return word_at<uint32_t>(p) | word_at<uint32_t>(p + N - 4) << (8 * (N - 4));
    } else {
        return word_at<uint16_t>(p) | word_at<uint16_t>(p + N - 2) << (8 * (N - 2));
    }
}

// A field as stored, blanks included, as one number when every byte is ASCII (0 otherwise):
// the memories below recognise a spelling met before from it without decoding, trimming or
// comparing texts. ASCII bytes are their own characters, so equal numbers are equal texts.
template <int N> uint64_t raw_key(const Cp932Field<N>& field) {
    static_assert(N <= 7);
    const uint64_t bytes = bytes_at<N>(field.bytes().data());
    return (bytes & 0x8080808080808080ull) != 0 ? 0 : bytes | uint64_t{1} << 63;
}

// The band slot of a contact's frequency, remembered by what of the field's bytes as stored
// decides its text's first three characters, which alone decide the band: a log has few
// distinct bands, met over and over, and decoding a frequency costs many times what finding it
// again here does. A memory slot holds the last key that fell on it.
class BandMemory {
public:
    int8_t slot_of(const FreqField& freq) {
        const uint64_t key = deciding_key(bytes_at<FreqField::width>(freq.bytes().data()));
        const size_t i = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 56);
        if (m_keys[i] != key) [[unlikely]]
            remember(i, key, freq);
        return m_slots[i];
    }

private:
    // Of a text all in ASCII its first three bytes decide. A packed number (byte 0 0xFF, the
    // number in bytes 1..3, the digits before the point in byte 4) reads as its whole part, a
    // point and its fraction. Of six significant digits or more, as the reader stores every
    // frequency of a real log, its first three characters are decided by the digits byte and
    // the number's first three digits (the whole part of one or two digits with the point and,
    // after one, the fraction's first digit; else the whole part's first three), whatever the
    // rest of its fraction: nearly every contact's frequency has a fraction of its own, where
    // only a few bands are met. A smaller number, and any other text, keys by all its bytes.
    // The top bit keeps a key from being 0, the empty slot.
    static uint64_t deciding_key(uint64_t field) {
        constexpr uint64_t never_empty = uint64_t{1} << 63;
        const auto number = static_cast<uint32_t>(field >> 8 & 0xFFFFFF);
        if ((field & 0xFF) == 0xFF && number >= 100000) {
            const auto digits = static_cast<uint32_t>(field >> 32 & 0xFF);
            const uint32_t leading = number / leading_cut[std::min(digits, 6u)];
            return never_empty | uint64_t{1} << 62 | uint64_t{digits} << 32 |
                   uint64_t{leading} << 8 | 0xFF;
        }
        const bool ascii = (field & 0x80808080808080ull) == 0;
        const uint64_t packed_bytes = 0xFFFFFFFFFFull;
        return never_empty | (field & ((field & 0xFF) == 0xFF ? packed_bytes
                                       : ascii                ? 0xFFFFFFull
                                                              : ~uint64_t{0}));
    }

    // By the digits before the point (0..6): what a number of six significant digits or more
    // is divided by to keep the digits that decide its first three characters.
    static constexpr std::array<uint32_t, 7> leading_cut{100000, 10000, 10000, 1000,
                                                         1000,   1000,  1000};

    // Out of line, so that finding a frequency met before stays small enough to inline.
    [[gnu::noinline]] void remember(size_t i, uint64_t key, const FreqField& freq) {
        const FixedText<FreqField::width> text = freq.decoded();
        m_keys[i] = key;
        m_slots[i] = static_cast<int8_t>(band_slot_of(text.view()));
    }

    static constexpr size_t slot_count = 256;
    std::array<uint64_t, slot_count> m_keys{};
    std::array<int8_t, slot_count> m_slots{};
};

char16_t folded(char16_t c) {
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool is_ascii(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Whether text holds part, letters compared without regard to case. Mode texts are short and
// almost always ASCII, where folding the letters is all a case-insensitive comparison does.
bool contains_ignoring_case(QStringView text, QStringView part) {
    if (!is_ascii(text) || !is_ascii(part))
        return text.contains(part, Qt::CaseInsensitive);
    const qsizetype n = part.size();
    for (qsizetype at = 0; at + n <= text.size(); ++at) {
        qsizetype i = 0;
        while (i < n && folded(text[at + i].unicode()) == folded(part[i].unicode()))
            ++i;
        if (i == n)
            return true;
    }
    return false;
}

// A code's six bytes in one number, byte i of the field at bits 8i..8i+7: the form in which a
// contact's code field holds an ASCII code, blanks after it.
constexpr uint64_t blank_bytes = 0x202020202020ull;
constexpr uint64_t top_bits = 0x808080808080ull;
constexpr uint64_t low_bits = 0x010101010101ull;
constexpr uint64_t key_bits = 0xFFFFFFFFFFFFull;

uint64_t six_bytes(const Cp932Field<6>& field) {
    return bytes_at<6>(field.bytes().data());
}

// Six ASCII bytes with their lower-case letters made upper case. Adding to a byte below 0x80
// never carries into the next one: the top bit of a byte of from_a is set from "a" on, of
// past_z from the byte after "z" on.
uint64_t upper_case_bytes(uint64_t bytes) {
    const uint64_t from_a = bytes + low_bits * (0x80 - 'a');
    const uint64_t past_z = bytes + low_bits * (0x80 - 'z' - 1);
    return bytes ^ ((from_a & ~past_z & top_bits) >> 2);
}

// The key of a code of one to six characters: the bytes an ASCII code field holds it in,
// letters made upper case. A character outside ASCII keys as the ASCII letter it equals
// without regard to case (the Kelvin sign as "K"); a code with any other character has no key,
// since no ASCII code equals it. Two codes that compare equal without regard to case, and are
// both ASCII or keyed, have the same key.
std::optional<uint64_t> code_key(QStringView code) {
    if (code.isEmpty() || code.size() > longest_code)
        return std::nullopt;
    uint64_t key = blank_bytes;
    for (qsizetype i = 0; i < code.size(); ++i) {
        char16_t c = code[i].unicode();
        if (c >= 0x80)
            c = QChar(c).toCaseFolded().unicode();
        if (c >= 0x80)
            return std::nullopt;
        key &= ~(uint64_t{0xFF} << (8 * i));
        key |= static_cast<uint64_t>(c) << (8 * i);
    }
    return upper_case_bytes(key);
}

// The code a key stands for, blanks after it cut.
struct KeyText {
    explicit KeyText(uint64_t key) {
        for (int i = 0; i < longest_code; ++i)
            chars[static_cast<size_t>(i)] = static_cast<char16_t>(key >> (8 * i) & 0xFF);
        while (length > 0 && chars[static_cast<size_t>(length - 1)] == u' ')
            --length;
    }
    QStringView view() const { return QStringView(chars.data(), length); }

    std::array<char16_t, longest_code> chars{};
    qsizetype length = longest_code;
};

QStringView master_code_at(const MasterTable& master, int32_t m) {
    if (m < 1 || m > master.city_code.size())
        return {};
    return trim_blanks(master.city_code.view(m));
}

// The walk through positions range of kind list g: the first entry whose code equals code
// without regard to case, 0 when none does.
int32_t walk_master_list(const MasterTable& master, int g, MasterTable::Range range,
                         QStringView code) {
    const OneBased<int16_t>& list = master.kind_list(g);
    const int16_t last = std::min<int32_t>(range.last, list.size());
    for (int16_t pos = range.first; pos <= last; ++pos) {
        const int32_t m = list[pos];
        if (master_code_at(master, m).compare(code, Qt::CaseInsensitive) == 0)
            return m;
    }
    return 0;
}

// Master indexes are 16-bit (city_capacity is at most 32767); one beyond marks nothing.
int16_t index16(int32_t m) {
    return m > 0 && m <= std::numeric_limits<int16_t>::max() ? static_cast<int16_t>(m) : 0;
}

// Where a contact's code leads: its own entry and the city or county that holds it.
struct CodeTarget {
    int16_t own = 0;
    int16_t parent = 0;
};

// Where code leads, found by walking the prefecture's part of each kind list.
CodeTarget walked_target(const MasterTable& master, QStringView code) {
    const int16_t cls = code_class_of(code);
    const int16_t p = cls != 0 ? prefecture_of(code) : int16_t{0};
    if (p == 0)
        return {};
    CodeTarget target;
    target.own = index16(find_master_code(master, cls, p, code));
    // A ward also marks its city, a town or village its county; only when it is found itself.
    if (target.own != 0 && cls == 3)
        target.parent = index16(find_master_code(master, 1, p, code.left(4)));
    else if (target.own != 0 && cls == 4)
        target.parent = index16(find_master_code(master, 2, p, code.left(5)));
    return target;
}

// Where each code leads, prepared once per build from the master, so that a contact's code is
// found with one look into a table small enough to stay in the processor's cache rather than by
// a walk through its prefecture's part of a kind list (a hundred comparisons for a town).
//
// The table holds every code of the four kind lists by key, with the entry it leads to; that
// entry's parent is a column of its own. A code leads where the walk would: the walk meets first
// the entry at the code's first position in the kind list of its class when that position lies
// inside the prefecture's part, meets none when it lies past it, and is run when it lies before
// (every entry of a code belongs to the code's own prefecture in a real master). The lists of
// cities and counties come before those of wards, towns and villages, so a ward's city and a
// town's county are in the table when the ward or town is met.
class CodeIndex {
public:
    explicit CodeIndex(const MasterTable& master)
        : m_master(master),
          m_parent_of(static_cast<size_t>(std::max<int32_t>(master.city_code.size(), 0)) + 1, 0) {
        size_t entries = 0;
        for (int g = 1; g <= class_lists; ++g)
            entries += static_cast<size_t>(std::max<int16_t>(master.kind_count(g), 0));
        // At most two thirds full, so that few looks go past their first entry.
        size_t slots = 16;
        while (slots < entries + entries / 2)
            slots *= 2;
        m_mask = slots - 1;
        m_slots.assign(slots, 0);
        for (int g = 1; g <= class_lists; ++g)
            add_list(g);
    }

    // Brings the entry a contact's code would be looked up at into the cache, so that the look
    // for a later contact does not wait for memory.
    void prefetch(const Cp932Field<6>& code) const {
        const Slot* entry =
            m_slots.data() + (hash(upper_case_bytes(six_bytes(code) & ~top_bits)) & m_mask);
        // GCC drops a prefetch whose address it computes from the bytes of the field it has just
        // loaded; the empty statement hides where the address comes from.
        asm volatile("" : "+r"(entry));
        __builtin_prefetch(entry);
    }

    // Where a contact's code leads.
    CodeTarget target_of(const Cp932Field<6>& code) const {
        const uint64_t bytes = six_bytes(code);
        // An ASCII code from the field's first byte, as the reader stores every code.
        if ((bytes & top_bits) == 0 && (bytes & 0xFF) != ' ') [[likely]]
            return target_of_key(upper_case_bytes(bytes));
        if (bytes == blank_bytes)
            return {};
        const FixedText<6> text = code.decoded();
        const QStringView q = text.trimmed();
        if (q.isEmpty())
            return {};
        // A code outside ASCII may equal a master code of other characters without regard to
        // case, which only the walk's comparison tells.
        if (!is_ascii(q))
            return walked_target(m_master, q);
        return target_of_key(*code_key(q));
    }

private:
    // An entry: its key in the low 48 bits (the top bit of every byte clear), the master index it
    // leads to above them, and the top bit of the key's last byte set once that index is found
    // (from the code's first position in the list of its class); 0 for an empty entry.
    using Slot = uint64_t;
    static constexpr uint64_t found_bit = uint64_t{1} << 47;
    static constexpr uint64_t key_of_slot = key_bits & ~found_bit;

    CodeTarget target_of_key(uint64_t key) const {
        const Slot slot = m_slots[slot_of(key)];
        const auto own = static_cast<int16_t>(slot >> 48);
        return {own, m_parent_of[static_cast<size_t>(own)]};
    }

    static size_t hash(uint64_t key) {
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 40);
    }

    // The entry that holds key, or the empty entry where it would go.
    size_t slot_of(uint64_t key) const {
        size_t i = hash(key) & m_mask;
        while (m_slots[i] != 0 && (m_slots[i] & key_of_slot) != key)
            i = (i + 1) & m_mask;
        return i;
    }

    void add_list(int g) {
        const OneBased<int16_t>& list = m_master.kind_list(g);
        const int16_t count = std::min<int32_t>(m_master.kind_count(g), list.size());
        for (int16_t pos = 1; pos <= count; ++pos) {
            const QStringView code = master_code_at(m_master, list[pos]);
            if (const std::optional<uint64_t> key = ascii_code_key(code)) {
                add_code(*key, code, g, pos);
            } else if (const std::optional<uint64_t> folded_key = code_key(code)) {
                const KeyText text(*folded_key);
                add_code(*folded_key, text.view(), g, pos);
            }
        }
    }

    // The key of a code of one to six ASCII characters, as code_key gives it, read without a
    // branch per character: every master code but a rare one is of this kind.
    static std::optional<uint64_t> ascii_code_key(QStringView code) {
        const qsizetype n = code.size();
        if (n == 0 || n > longest_code)
            return std::nullopt;
        uint64_t key = blank_bytes;
        char16_t all = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = code[i].unicode();
            all |= c;
            const int shift = static_cast<int>(8 * i);
            key = (key & ~(uint64_t{0xFF} << shift)) | static_cast<uint64_t>(c & 0xFF) << shift;
        }
        if (all >= 0x80)
            return std::nullopt;
        return upper_case_bytes(key);
    }

    // Enters the code of key, whose text is text (in any letter case), met at position pos of
    // kind list g.
    void add_code(uint64_t key, QStringView text, int g, int16_t pos) {
        Slot& slot = m_slots[slot_of(key)];
        slot |= key;
        if ((slot & found_bit) == 0 && code_class_of(text) == g) {
            const CodeTarget target = resolve(key, text, g, pos);
            slot |= found_bit | static_cast<uint64_t>(static_cast<uint16_t>(target.own)) << 48;
            m_parent_of[static_cast<size_t>(target.own)] = target.parent;
        }
    }

    // Where the code of key, whose text is q, leads, found at position pos of the list of its
    // class g.
    CodeTarget resolve(uint64_t key, QStringView q, int g, int16_t pos) const {
        const int16_t p = prefecture_of(q);
        if (p == 0)
            return {};
        const MasterTable::Range range = m_master.pref_kind_range(p, g);
        CodeTarget target;
        if (range.first <= 0 || pos > range.last)
            return {};
        target.own = index16(pos < range.first ? walk_master_list(m_master, g, range, q)
                                               : m_master.kind_list(g)[pos]);
        // A ward also marks its city, a town or village its county; only when it is found
        // itself. A left part that ends in a blank is no code of the master's.
        const int length = g == 3 ? 4 : 5;
        if (target.own != 0 && (g == 3 || g == 4) && q[length - 1] != u' ') {
            const uint64_t part = (uint64_t{1} << (8 * length)) - 1;
            const uint64_t left = (key & part) | (blank_bytes & ~part);
            target.parent = static_cast<int16_t>(m_slots[slot_of(left)] >> 48);
        }
        return target;
    }

    const MasterTable& m_master;
    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    std::vector<int16_t> m_parent_of; // by master index; 0 for none
};

// The spellings of the log's modes get numbers in the order first met (up to 64; a log rarely
// has more than a handful), each with the bits of the spellings that contain it.
class SpellingNumbers {
public:
    explicit SpellingNumbers(ContactTargets& targets) : m_targets(targets) {}
    // Numbering into targets from the spellings seed has numbered, which targets holds already.
    SpellingNumbers(ContactTargets& targets, const SpellingNumbers& seed)
        : m_targets(targets), m_keys(seed.m_keys), m_bit(seed.m_bit), m_within(seed.m_within),
          m_memory_keys(seed.m_memory_keys), m_memory_numbers(seed.m_memory_numbers) {}

    // Of the spelling numbered number (or unnumbered_mode, no_mode): its bit and the bits of
    // the spellings that contain it, as far as they are numbered yet.
    uint64_t bit_of(int8_t number) const { return m_bit[static_cast<size_t>(number + 2)]; }
    uint64_t within_of(int8_t number) const { return m_within[static_cast<size_t>(number + 2)]; }

    int8_t number_of(const Cp932Field<3>& mode) {
        const uint64_t key = raw_key(mode);
        // A spelling's number never changes once given, nor does a spelling stop being blank
        // or beyond the numbers, so what a field's bytes gave once they give again.
        const size_t slot = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 60);
        if (key != 0 && m_memory_keys[slot] == key) [[likely]]
            return m_memory_numbers[slot];
        return remembered(key, slot, mode);
    }

private:
    // Out of line, so that finding a spelling met before stays small enough to inline.
    [[gnu::noinline]] int8_t remembered(uint64_t key, size_t slot, const Cp932Field<3>& mode) {
        const int8_t number = look_up(key, mode);
        if (key != 0) {
            m_memory_keys[slot] = key;
            m_memory_numbers[slot] = number;
        }
        return number;
    }

    int8_t look_up(uint64_t key, const Cp932Field<3>& mode) {
        const FixedText<3> decoded_mode = mode.decoded();
        const QStringView text = decoded_mode.trimmed();
        if (text.isEmpty())
            return no_mode;
        return number_of_spelling(key, text);
    }

public:
    // The number of a spelling of a mode that is not blank, given as its field's key (raw_key)
    // and its text without blanks, numbered when first met.
    int8_t number_of_spelling(uint64_t key, QStringView text) {
        const auto known = std::find(m_keys.begin(), m_keys.end(), key);
        if (key != 0 && known != m_keys.end())
            return static_cast<int8_t>(known - m_keys.begin());
        if (key != 0 && m_keys.size() < 64)
            return add(key, text);
        m_targets.every_mode_numbered = false;
        return unnumbered_mode;
    }

    // The keys of the spellings, by number.
    const std::vector<uint64_t>& keys() const { return m_keys; }

private:
    int8_t add(uint64_t key, QStringView text) {
        const auto number = static_cast<int>(m_keys.size());
        const uint64_t bit = uint64_t{1} << number;
        ModeSpelling added{text.toString(), is_ascii(text) && !text.contains(u'/'), bit};
        for (size_t i = 0; i < m_targets.modes.size(); ++i) {
            ModeSpelling& other = m_targets.modes[i];
            if (contains_ignoring_case(other.text, text))
                added.within |= uint64_t{1} << i;
            if (contains_ignoring_case(text, other.text))
                other.within |= bit;
        }
        m_bit[static_cast<size_t>(number) + 2] = bit;
        m_within[static_cast<size_t>(number) + 2] = added.within;
        for (size_t i = 0; i < m_targets.modes.size(); ++i)
            m_within[i + 2] = m_targets.modes[i].within;
        m_targets.modes.push_back(std::move(added));
        m_keys.push_back(key);
        return static_cast<int8_t>(number);
    }

    ContactTargets& m_targets;
    std::vector<uint64_t> m_keys;
    // By number + 2 (so that unnumbered_mode and no_mode have none): a spelling's bit, and the
    // bits of the spellings numbered so far that contain it.
    std::array<uint64_t, 66> m_bit{};
    std::array<uint64_t, 66> m_within{};
    std::array<uint64_t, 16> m_memory_keys{};
    std::array<int8_t, 16> m_memory_numbers{};
};

// The rows' mode lists as texts. When every spelling of the log has a number and is ASCII
// without "/" (nearly every log), whether a list holds a mode follows from bits alone: such a
// spelling lies in a mode list exactly when it lies in one of the modes appended to it, so a
// row's bits (the spellings met on it) and each spelling's bits of the spellings that contain it
// decide, and a row's text is written once, only where it differs from the text already there.
// Other logs append to the texts and search them.
class ModeTexts {
public:
    ModeTexts(const QsoTable& table, ContactTargets& targets)
        : m_table(table), m_targets(targets), m_by_bits(by_bits(targets)) {
        if (!m_by_bits)
            return;
        m_slashed = slashed_spellings(targets);
        for (size_t n = 0; n < targets.modes.size(); ++n) {
            m_bit[n + 1] = uint64_t{1} << n;
            m_within[n + 1] = targets.modes[n].within;
        }
    }

    bool decided_by_bits() const { return m_by_bits; }

    // The work-table bits of a row's marks: worked marks in the low 16 bits, confirmed marks in
    // the high 16, band slot s (1..15) and the all-bands position, as worked and, with a QSL
    // mark, as confirmed; only where counts is 1.
    static uint32_t bits_of(const ContactTargets::RowMark& mark, uint32_t counts) {
        const uint32_t positions = ((1u << mark.slot) >> 1) | (1u << (all_bands_position - 1));
        return positions * (1u + (static_cast<uint32_t>(mark.confirmed) << 16)) & (0u - counts);
    }

    // Gives row m its marks (as bits_of) and its mode list (text) from marks; counting tells
    // which contacts count. Where bits decide the list, a row meets a spelling for the first
    // time as no branch predictor can follow, so nothing here branches: the number is always
    // written and kept only when the row's list gains the spelling.
    uint32_t write_row(int32_t m, QString& text, std::span<const ContactTargets::RowMark> marks,
                       const uint8_t* counting) {
        uint32_t bits = 0;
        if (m_by_bits) {
            std::array<int8_t, 65> gained;
            uint64_t known = 0;
            size_t count = 0;
            for (const ContactTargets::RowMark& mark : marks) {
                const uint32_t counts = counting[mark.contact];
                bits |= bits_of(mark, counts);
                const auto n = static_cast<size_t>(mark.mode + 1); // 0 for a blank mode: no bit
                const bool gains = ((m_bit[n] & ~known) != 0) & ((known & m_within[n]) == 0);
                gained[count] = mark.mode;
                count += (gains & (counts != 0)) ? 1 : 0;
                known |= m_bit[n] & (0 - uint64_t{counts});
            }
            share_text(m, text, gained.data(), gained.data() + count);
            return bits;
        }
        text.truncate(0);
        uint64_t known = 0;
        for (const ContactTargets::RowMark& mark : marks) {
            const uint32_t counts = counting[mark.contact];
            bits |= bits_of(mark, counts);
            if (counts != 0 && mark.mode != no_mode)
                add_to_text(text, known, mark.mode, m_table[mark.contact]);
        }
        return bits;
    }

    // text (row m's) becomes the spellings of numbers[0..count), each followed by "/".
    void write_list(int32_t m, QString& text, const int8_t* numbers, size_t count) {
        share_text(m, text, numbers, numbers + count);
    }

    // Whether the rows' lists can be decided from bits and written as words.
    static bool by_bits(const ContactTargets& targets) {
        return targets.every_mode_numbered &&
               std::all_of(targets.modes.begin(), targets.modes.end(), [](const ModeSpelling& s) {
                   return s.plain && static_cast<size_t>(s.text.size()) < Slashed::longest;
               });
    }

private:
    static uint64_t bit(int8_t number) { return uint64_t{1} << number; }

    void add_to_text(QString& text, uint64_t& known, int8_t number, const QsoRecord& qso) const {
        const FixedText<3> logged = qso.mode.decoded();
        const QStringView mode =
            number >= 0 ? QStringView(m_targets.modes[static_cast<size_t>(number)].text)
                        : logged.trimmed();
        const bool holds = (number >= 0 && (known & bit(number)) != 0) ||
                           (!text.isEmpty() && contains_ignoring_case(text, mode));
        if (!holds) {
            text.append(mode);
            text.append(u'/');
        }
        if (number >= 0)
            known |= bit(number);
    }

    // Lists of up to this many spellings are shared between rows (six bits a number, the count
    // in the top byte of the key).
    static constexpr std::ptrdiff_t shared_longest = 9;

    // text (row m's) becomes the spellings of numbers, each followed by "/", shared with every
    // row that has the same list; left alone when it shares that text already. A shared text
    // cannot change while it is shared (a write to a row's text gives the row its own copy
    // first), so holding the same characters of the same block is holding the same list.
    void share_text(int32_t m, QString& text, const int8_t* begin, const int8_t* end) {
        const std::ptrdiff_t count = end - begin;
        if (count == 0 || count > shared_longest) {
            write_text(text, begin, end);
            return;
        }
        uint64_t key = static_cast<uint64_t>(count) << 56;
        for (const int8_t* n = begin; n != end; ++n)
            key |= static_cast<uint64_t>(*n) << (6 * (n - begin));
        std::vector<std::pair<uint64_t, const QString*>>& lists = m_targets.row_lists;
        if (lists.size() <= static_cast<size_t>(m))
            lists.resize(std::max(static_cast<size_t>(m) + 1, 2 * lists.size()), {0, nullptr});
        auto& [last_key, last_shared] = lists[static_cast<size_t>(m)];
        if (last_shared == nullptr || last_key != key) {
            last_key = key;
            last_shared = &shared_list(key, begin, end);
        }
        const QString& shared = *last_shared;
        if (!text.isSharedWith(shared) || text.constData() != shared.constData() ||
            text.size() != shared.size())
            text = shared;
    }

    // The shared text of the list of numbers, whose key is key; made when first asked for. A
    // few hundred lists are met, each on many rows: the last text asked for under each of a few
    // hundred short keys is kept at hand, so that most rows find theirs without a look into the
    // map of every list.
    const QString& shared_list(uint64_t key, const int8_t* begin, const int8_t* end) {
        std::pair<uint64_t, const QString*>& recent =
            m_recent_lists[static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 55)];
        if (recent.second != nullptr && recent.first == key)
            return *recent.second;
        const auto [at, added] = m_targets.mode_texts.try_emplace(key);
        if (added)
            write_text(at->second, begin, end);
        recent = {key, &at->second};
        return at->second;
    }

    // text becomes the spellings of numbers, each followed by "/"; left alone when it is that
    // already, as it is for most rows from one rebuild to the next. A spelling of this kind
    // is at most three characters, so with its "/" it is one 64-bit word: the words are laid
    // down whole, each over the spare end of the one before.
    void write_text(QString& text, const int8_t* begin, const int8_t* end) const {
        std::array<char16_t, 64 * Slashed::longest> chars;
        size_t length = 0;
        for (const int8_t* n = begin; n != end; ++n) {
            const Slashed& s = m_slashed[static_cast<size_t>(*n)];
            std::memcpy(chars.data() + length, &s.chars, sizeof s.chars);
            length += s.length;
        }
        const size_t bytes = length * sizeof(char16_t);
        if (static_cast<size_t>(text.size()) == length &&
            std::memcmp(text.constData(), chars.data(), bytes) == 0)
            return;
        text.resize(static_cast<qsizetype>(length));
        std::memcpy(static_cast<void*>(text.data()), chars.data(), bytes);
    }

    // A spelling followed by "/", as the characters of one word.
    struct Slashed {
        static constexpr size_t longest = 4;
        uint64_t chars = 0;
        size_t length = 0;
    };

    static std::vector<Slashed> slashed_spellings(const ContactTargets& targets) {
        std::vector<Slashed> words;
        for (const ModeSpelling& spelling : targets.modes) {
            std::array<char16_t, Slashed::longest> chars{};
            const auto size = static_cast<size_t>(spelling.text.size());
            std::memcpy(chars.data(), spelling.text.constData(), size * sizeof(char16_t));
            chars[size] = u'/';
            Slashed word;
            std::memcpy(&word.chars, chars.data(), sizeof word.chars);
            word.length = size + 1;
            words.push_back(word);
        }
        return words;
    }

    const QsoTable& m_table;
    ContactTargets& m_targets;
    bool m_by_bits;
    std::vector<Slashed> m_slashed;
    // By spelling number + 1: its bit, and the bits of the spellings that contain it.
    std::array<uint64_t, 65> m_bit{};
    std::array<uint64_t, 65> m_within{};
    // By a short key of a list's key: the last list asked for under it (nullptr for none).
    std::array<std::pair<uint64_t, const QString*>, 512> m_recent_lists{};
};

int digit_at(QStringView text, qsizetype i) {
    const char16_t c = text[i].unicode();
    return c >= u'0' && c <= u'9' ? c - u'0' : -1;
}

// Digits at the given positions of text as one number, -1 when one of them is no digit.
int32_t digits_at(QStringView text, std::initializer_list<qsizetype> positions) {
    int32_t n = 0;
    for (qsizetype i : positions) {
        const int d = digit_at(text, i);
        if (d < 0)
            return -1;
        n = n * 10 + d;
    }
    return n;
}

// A contact's date yy-mm-dd as yyyymmdd, the century as the date condition gives it (19 from
// 40 on, 20 below); 0 when the field has another form. For dates of this form and a condition
// date "yyyy-mm-dd", comparing the numbers orders them as comparing the texts does.
//
// The eight bytes are tested together, as one number: every contact's date is read here once
// per build, and a test per byte costs more than the rest of the contact.
inline int32_t contact_date(const DateField& field) {
    const uint64_t bytes = bytes_at<DateField::width>(field.bytes().data());
    constexpr uint64_t digits = 0xFFFF00FFFF00FFFFull; // bytes 0, 1, 3, 4, 6 and 7
    constexpr uint64_t dashes = 0x00002D00002D0000ull; // "-" at bytes 2 and 5
    constexpr uint64_t ones = 0x0101010101010101ull;
    constexpr uint64_t tops = 0x8080808080808080ull;
    // Below 0x80, adding to a byte never carries into the next one: the top bit of a byte of
    // from_0 is set from "0" on, of past_9 from the byte after "9" on.
    const uint64_t from_0 = bytes + ones * (0x80 - '0');
    const uint64_t past_9 = bytes + ones * (0x80 - '9' - 1);
    const bool form = (bytes & tops) == 0 && (bytes & ~digits) == dashes &&
                      (from_0 & ~past_9 & tops & digits) == (tops & digits);
    if (!form)
        return 0;
    const uint64_t d = bytes - (ones * '0' & digits);
    const auto at = [d](int i) { return static_cast<int32_t>(d >> (8 * i) & 0xFF); };
    const int32_t yymmdd =
        ((at(0) * 10 + at(1)) * 100 + at(3) * 10 + at(4)) * 100 + at(6) * 10 + at(7);
    return (yymmdd >= 400000 ? 19000000 : 20000000) + yymmdd;
}

// The condition date "yyyy-mm-dd" as yyyymmdd, 0 for a text of another form.
int32_t condition_date(QStringView date) {
    if (date.size() != 10 || date[4] != u'-' || date[7] != u'-')
        return 0;
    const int32_t n = digits_at(date, {0, 1, 2, 3, 5, 6, 8, 9});
    return n < 0 ? 0 : n;
}

// The date condition on one contact; through the numbers where both dates have them.
class DateTest {
public:
    explicit DateTest(const SearchConditions& conditions)
        : m_relation(conditions.date_relation), m_date(conditions.search_date),
          m_number(condition_date(conditions.search_date)),
          m_by_number(m_number != 0 && m_relation >= DateRelation::on_or_before &&
                      m_relation <= DateRelation::on_or_after),
          m_lowest(m_relation == DateRelation::on_or_before ? 0 : m_number),
          m_highest(m_relation == DateRelation::on_or_after ? std::numeric_limits<int32_t>::max()
                                                            : m_number) {}

    // Whether every contact passes, whatever its date.
    bool passes_all() const { return m_relation == DateRelation::any_date; }

    bool passes(const ContactTarget& contact, const QsoRecord& qso) const {
        if (m_relation == DateRelation::any_date)
            return true;
        // Each relation as the range of dates it lets pass, tested without a branch.
        if (m_by_number && contact.date != 0) [[likely]]
            return (contact.date >= m_lowest) & (contact.date <= m_highest);
        return passes_as_text(qso);
    }

private:
    // A date of another form, or a condition date of another form, is compared as text; out of
    // line, so that the numbers' test above stays small enough for the pass to inline.
    [[gnu::noinline]] bool passes_as_text(const QsoRecord& qso) const {
        const FixedText<8> date = qso.date.decoded();
        return passes_date_test(date.view(), m_relation, m_date);
    }

    DateRelation m_relation;
    QStringView m_date;
    int32_t m_number;
    bool m_by_number;
    int32_t m_lowest;
    int32_t m_highest;
};

// when ? yes : no, as arithmetic: whether a contact counts varies from one contact to the next
// as no branch predictor can follow, and a compiler turns the plain choice into a branch.
int32_t either(bool when, int32_t yes, int32_t no) {
    const int32_t all = -static_cast<int32_t>(when);
    return (yes & all) | (no & ~all);
}

// Readies targets to hold where contacts 1..last lead: room for each, and no spelling numbered
// nor mode list written yet.
void clear_targets(ContactTargets& targets, int32_t last) {
    targets.contacts.allocate(last);
    targets.modes.clear();
    targets.every_mode_numbered = true;
    targets.mode_texts.clear();
    targets.row_lists.clear();
    targets.marked_rows = -1;
}

// Where the target of contact 1 is held (nullptr for no contacts), for the passes that write
// them by raw pointer.
ContactTarget* first_target(ContactTargets& targets, int32_t last) {
    return last > 0 ? &targets.contacts[1] : nullptr;
}

// What does not change between rebuilds, for contacts first..last: where its code leads, its
// band, its QSL mark and the number of its mode, numbered by spellings; into found[i - 1] for
// contact i. each_contact(i, target, qso) follows each contact's finding.
template <typename EachContact>
void find_targets(const QsoTable& table, int32_t first, int32_t last, const CodeIndex& codes,
                  ContactTarget* found, SpellingNumbers& spellings, EachContact each_contact) {
    if (last < first)
        return;
    BandMemory bands;
    // How many contacts ahead the entry of a code is brought into the cache.
    constexpr int32_t ahead = 16;
    // Raw pointers, and each target made aside and stored whole: the stores of its bytes may
    // alias anything as far as the compiler knows, which would make it read every table's
    // bounds again after each.
    const QsoRecord* const records = &table[1];
    for (int32_t i = first; i <= last; ++i) {
        const QsoRecord& qso = records[i - 1];
        codes.prefetch(records[std::min(i + ahead, last) - 1].code);
        const CodeTarget code = codes.target_of(qso.code);
        ContactTarget t;
        t.own = code.own;
        t.parent = code.parent;
        t.slot = bands.slot_of(qso.freq);
        t.confirmed = qso.qsl_rcvd.first_byte() != ' '; // one character: blank or a mark
        t.mode = spellings.number_of(qso.mode);
        t.date = contact_date(qso.date);
        found[i - 1] = t;
        each_contact(i, t, qso);
    }
}

// Rows past the table's last that take the marks of a contact that does not count, or of a
// parent that is not there, each contact's in turn: a single such row, met by nearly every
// contact, would make each contact's marks wait for the last one's.
constexpr int32_t sink_rows = 16;

// The first build marks the rows in the pass that finds where each contact leads, while its
// fields are at hand. The pass runs over a copy of the marks as bits, in which row 0 takes the
// marks of a contact that does not count (or of a parent that is not there), so that the pass
// itself decides nothing: which rows a contact marks, and whether it counts at all, vary from
// one contact to the next as no branch predictor can follow. Of the modes, the pass notes only
// which row gains which spelling, in order, as the spellings' bits decide it; the texts are
// written once at the end.
class FirstBuildMarks {
public:
    FirstBuildMarks(int32_t rows, const SpellingNumbers& spellings)
        : m_rows(rows), m_spellings(spellings),
          m_rows_marked(static_cast<size_t>(rows) + 1 + sink_rows, RowBits{0, ~uint64_t{0}}),
          m_notes(1024) {
        // Rows 1..rows start with no mode; row 0 and the sink rows hold every mode, so that they
        // never gain one.
        std::fill(m_rows_marked.begin() + 1, m_rows_marked.begin() + 1 + rows, RowBits{});
    }

    // The sink row for contact i.
    int32_t sink(int32_t i) const { return m_rows + 1 + (i & (sink_rows - 1)); }

    // Marks rows own and parent (each 0 or a sink row for none) for a contact, its notes written
    // from position notes on: the notes kept after it. The count is handed in and back, so that
    // it stays in a register through the pass instead of being stored and read again each time.
    [[nodiscard]] uint32_t mark(int32_t own, int32_t parent, const ContactTarget& contact,
                                uint32_t notes) {
        // Band slot s (1..15) and the all-bands position, as worked and, with a QSL mark, as
        // confirmed; slot 0 (no band) never counts, so it only reaches row 0 or a sink row.
        const uint32_t positions = ((1u << contact.slot) >> 1) | (1u << (all_bands_position - 1));
        const uint32_t marks = positions * (1u + (static_cast<uint32_t>(contact.confirmed) << 16));
        const uint64_t bit = m_spellings.bit_of(contact.mode);
        const uint64_t within = m_spellings.within_of(contact.mode);
        const uint64_t mode = static_cast<uint64_t>(static_cast<uint8_t>(contact.mode)) << 32;
        uint64_t* const out = m_notes.data();
        for (const int32_t m : {own, parent}) {
            const size_t row = m >= 1 && m <= m_rows + sink_rows ? static_cast<size_t>(m) : 0;
            RowBits& marked = m_rows_marked[row];
            marked.marks |= marks;
            // Whether a row meets a spelling for the first time varies as unpredictably, so
            // the note is always written and kept only when the row's list gains the spelling.
            const bool gains = ((bit & ~marked.known) != 0) & ((marked.known & within) == 0);
            out[notes] = static_cast<uint32_t>(row) | mode;
            notes += gains ? 1 : 0;
            marked.known |= bit;
        }
        return notes;
    }

    // Room for the notes of one more contact after notes kept.
    void make_room(uint32_t notes) {
        if (notes + 2 >= m_notes.size())
            m_notes.resize(m_notes.size() * 2);
    }

    // Writes the marks and, through texts, the mode lists from the notes kept into rows 1..rows.
    void write(CityWorkTable& work, OneBased<QString>& city_status_text, ModeTexts& texts,
               uint32_t notes_kept) const {
        for (int32_t m = 1; m <= m_rows; ++m) {
            const uint32_t bits = m_rows_marked[static_cast<size_t>(m)].marks;
            CityWorkRow& row = work[m];
            row = CityWorkRow{};
            row.worked_marks.add(static_cast<uint16_t>(bits));
            row.confirmed_marks.add(static_cast<uint16_t>(bits >> 16));
        }
        const NotesByRow by_row = notes_by_row(notes_kept);
        for (int32_t m = 1; m <= m_rows; ++m) {
            const std::span<const int8_t> gained = by_row.of(m);
            texts.write_list(m, city_status_text[m], gained.data(), gained.size());
        }
    }

    // The numbers of the spellings each row gains, in the order the notes kept give them: a
    // stable sort of the notes by row.
    struct NotesByRow {
        std::vector<int32_t> first; // row m's are numbers[first[m] .. first[m + 1])
        std::vector<int8_t> numbers;
        std::span<const int8_t> of(int32_t m) const {
            const auto begin = static_cast<size_t>(first[static_cast<size_t>(m)]);
            const auto end = static_cast<size_t>(first[static_cast<size_t>(m) + 1]);
            return {numbers.data() + begin, end - begin};
        }
    };
    NotesByRow notes_by_row(uint32_t notes_kept) const {
        NotesByRow by_row;
        std::vector<int32_t>& first = by_row.first;
        first.assign(static_cast<size_t>(m_rows) + 2, 0);
        const std::span<const uint64_t> notes(m_notes.data(), notes_kept);
        for (const uint64_t note : notes)
            ++first[row_of(note) + 1];
        for (size_t m = 1; m < first.size(); ++m)
            first[m] += first[m - 1];
        by_row.numbers.resize(notes.size());
        std::vector<int32_t> next(first.begin(), first.end() - 1);
        for (const uint64_t note : notes)
            by_row.numbers[static_cast<size_t>(next[row_of(note)]++)] = spelling_of(note);
        return by_row;
    }

    // Of row m (1..rows), for joining parts: its marks as bits (worked low, confirmed high), and
    // the spellings met on it.
    uint32_t marks_of(int32_t m) const { return m_rows_marked[static_cast<size_t>(m)].marks; }
    uint64_t known_of(int32_t m) const { return m_rows_marked[static_cast<size_t>(m)].known; }
    // The notes kept: that row row_of(note) gains the spelling numbered spelling_of(note).
    std::span<const uint64_t> notes(uint32_t notes_kept) const {
        return {m_notes.data(), notes_kept};
    }
    static size_t row_of(uint64_t note) { return static_cast<uint32_t>(note); }
    static int8_t spelling_of(uint64_t note) { return static_cast<int8_t>(note >> 32); }

private:
    int32_t m_rows;
    const SpellingNumbers& m_spellings;
    // A row's worked marks in the low 16 bits of marks, its confirmed marks in the high 16 (one
    // word, so that marking a row is one store), and the spellings met on it: together, so that
    // a mark touches one place in memory.
    struct RowBits {
        uint32_t marks = 0;
        uint64_t known = 0;
    };
    std::vector<RowBits> m_rows_marked;
    // That a row gains a spelling: the row in the low 32 bits, the spelling's number above.
    std::vector<uint64_t> m_notes;
};

// Groups the marks of the contacts by the rows 1..rows they fall on: a contact on a band marks
// the row of its own entry and, when that is found, its parent's. Whether a contact counts
// besides varies from one contact to the next as no branch predictor can follow, so nothing
// here branches: a mark that falls on no row goes to row 0, which is never read.
void group_marks_by_row(ContactTargets& targets, int32_t rows) {
    const int32_t last = targets.contacts.size();
    const auto rows_of = [rows](const ContactTarget& t) {
        const bool banded = t.slot != no_band;
        const int32_t own = either(banded & (t.own >= 1) & (t.own <= rows), t.own, 0);
        const int32_t parent =
            either(banded & (t.own != 0) & (t.parent >= 1) & (t.parent <= rows), t.parent, 0);
        return std::pair{static_cast<size_t>(own), static_cast<size_t>(parent)};
    };
    std::vector<int32_t>& first = targets.row_first;
    first.assign(static_cast<size_t>(rows) + 2, 0);
    for (int32_t i = 1; i <= last; ++i) {
        const auto [own, parent] = rows_of(targets.contacts[i]);
        ++first[own + 1];
        ++first[parent + 1];
    }
    for (size_t m = 1; m < first.size(); ++m)
        first[m] += first[m - 1];
    std::vector<int32_t> next(first.begin(), first.end() - 1);
    targets.row_marks.resize(2 * static_cast<size_t>(last));
    for (int32_t i = 1; i <= last; ++i) {
        const ContactTarget& t = targets.contacts[i];
        const auto [own, parent] = rows_of(t);
        const ContactTargets::RowMark mark{i, t.slot, t.confirmed, t.mode};
        targets.row_marks[static_cast<size_t>(next[own]++)] = mark;
        targets.row_marks[static_cast<size_t>(next[parent]++)] = mark;
    }
    targets.marked_rows = rows;
}

// Shows the count every 100 contacts and runs pending events then (nothing without feedback).
// A contact costs a few nanoseconds, so the yield is offered with each count step rather than
// after every contact; the pacing of the yields stays the same.
class CountSteps {
public:
    explicit CountSteps(LoadFeedback* feedback) : m_feedback(feedback) {}

    void after(int32_t i) {
        if (--m_until_count != 0)
            return;
        m_until_count = 100;
        if (m_feedback == nullptr)
            return;
        m_feedback->progress_count(decimal(i));
        m_feedback->yield();
    }

private:
    LoadFeedback* m_feedback;
    int32_t m_until_count = 100;
};

// Notes in targets.counting which of contacts 1..last pass the date condition, showing the
// count every 100 contacts through feedback unless it is nullptr. The contacts are tested a
// hundred at a time, so that the test of each is all the loop does.
void note_counting_contacts(const QsoTable& table, int32_t last, const SearchConditions& conditions,
                            ContactTargets& targets, LoadFeedback* feedback) {
    targets.counting.resize(static_cast<size_t>(last) + 1);
    // Raw pointers, which the stores of the notes (bytes, which may alias anything) do not make
    // the loop read again.
    uint8_t* const counting = targets.counting.data();
    const ContactTarget* const contacts = last > 0 ? &targets.contacts[1] : nullptr;
    const QsoRecord* const qsos = last > 0 ? &table[1] : nullptr;
    const DateTest date_test(conditions);
    constexpr int32_t step = 100;
    for (int32_t first = 1; first <= last; first += step) {
        const int32_t end = std::min(first + step - 1, last);
        if (date_test.passes_all())
            std::fill(counting + first, counting + end + 1, uint8_t{1});
        else
            for (int32_t i = first; i <= end; ++i)
                counting[i] = date_test.passes(contacts[i - 1], qsos[i - 1]) ? 1 : 0;
        if (end == first + step - 1 && feedback != nullptr) {
            feedback->progress_count(decimal(end));
            feedback->yield();
        }
    }
}

// Writes rows 1..rows of work and their mode lists from the marks of the counting contacts,
// one row after the other.
void mark_rows(const QsoTable& table, ContactTargets& targets, int32_t rows, CityWorkTable& work,
               OneBased<QString>& city_status_text) {
    ModeTexts texts(table, targets);
    const uint8_t* counting = targets.counting.data();
    for (int32_t m = 1; m <= rows; ++m) {
        const auto begin = static_cast<size_t>(targets.row_first[static_cast<size_t>(m)]);
        const auto end = static_cast<size_t>(targets.row_first[static_cast<size_t>(m) + 1]);
        const std::span<const ContactTargets::RowMark> marks(targets.row_marks.data() + begin,
                                                             end - begin);
        const uint32_t bits = texts.write_row(m, city_status_text[m], marks, counting);
        CityWorkRow& row = work[m];
        row = CityWorkRow{};
        row.worked_marks.add(static_cast<uint16_t>(bits));
        row.confirmed_marks.add(static_cast<uint16_t>(bits >> 16));
    }
}

// Whether targets holds where contacts 1..last lead, from the first build.
bool targets_found(const ContactTargets& targets, int32_t last) {
    return targets.contacts.allocated() && targets.contacts.size() == last;
}

// Rebuilds rows 1..rows from the targets the first build found, the rows' marks grouped by
// row the first time.
void rebuild_rows(const QsoTable& table, int32_t last, const SearchConditions& conditions,
                  ContactTargets& targets, int32_t rows, CityWorkTable& work,
                  OneBased<QString>& city_status_text, LoadFeedback* feedback) {
    if (targets.marked_rows != rows)
        group_marks_by_row(targets, rows);
    note_counting_contacts(table, last, conditions, targets, feedback);
    mark_rows(table, targets, rows, work, city_status_text);
}

// Whether a contact counts, and the rows it marks: its own and its parent's, or the sink row
// for contact i in their place.
[[gnu::always_inline]] inline uint32_t mark_contact(FirstBuildMarks& marks,
                                                    const DateTest& date_test, int32_t i,
                                                    const ContactTarget& t, const QsoRecord& qso,
                                                    uint32_t notes) {
    const bool counts = (t.own != 0) & (t.slot != no_band) & date_test.passes(t, qso);
    const int32_t sink = marks.sink(i);
    notes = marks.mark(either(counts, t.own, sink),
                       either(counts & (t.parent != 0), t.parent, sink), t, notes);
    marks.make_room(notes);
    return notes;
}

// The first build in one pass on this thread: the rows are marked in the pass that finds where
// each contact leads, while its fields are at hand.
void build_in_one_pass(const QsoTable& table, int32_t last, const MasterTable& master,
                       const SearchConditions& conditions, int32_t rows, CityWorkTable& work,
                       OneBased<QString>& city_status_text, ContactTargets& targets,
                       LoadFeedback& feedback) {
    clear_targets(targets, last);
    const CodeIndex codes(master);
    SpellingNumbers spellings(targets);
    FirstBuildMarks marks(rows, spellings);
    const DateTest date_test(conditions);
    CountSteps steps(&feedback);
    uint32_t notes = 0;
    find_targets(table, 1, last, codes, first_target(targets, last), spellings,
                 [&](int32_t i, const ContactTarget& t, const QsoRecord& qso) {
                     notes = mark_contact(marks, date_test, i, t, qso, notes);
                     steps.after(i);
                 });
    // The notes hold the lists only when every spelling of the log is one that bits decide;
    // for the rare other log the rows are made again as a rebuild makes them.
    if (ModeTexts::by_bits(targets)) {
        ModeTexts texts(table, targets);
        marks.write(work, city_status_text, texts, notes);
    } else {
        rebuild_rows(table, last, conditions, targets, rows, work, city_status_text, nullptr);
    }
}

// A large log's first build runs on several threads, each over a part of the contacts in
// their order: a part finds where its contacts lead, numbers the spellings of its modes in the
// order it meets them and marks rows of its own. The parts are then joined in their order into
// the table one pass over the whole log gives. Parts of fewer contacts would cost more in
// starting their threads than they save.
constexpr int32_t contacts_per_part = 8192;
constexpr int32_t most_parts = 8;

int32_t part_count(int32_t last) {
    return std::clamp(last / contacts_per_part, 1, most_parts);
}

class PartBuild {
public:
    // seed and seed_modes: the spellings numbered already, as they are numbered in the log.
    PartBuild(int32_t first, int32_t last, int32_t rows, const ContactTargets& seed_modes,
              const SpellingNumbers& seed)
        : m_first(first), m_last(last), m_modes(modes_of(seed_modes)), m_spellings(m_modes, seed),
          m_marks(rows, m_spellings) {}
    PartBuild(const PartBuild&) = delete;
    PartBuild& operator=(const PartBuild&) = delete;

    // The pass over contacts first..last; each_hundred() runs after every hundred of them.
    template <typename EachHundred>
    void run(const QsoTable& table, const CodeIndex& codes, const DateTest& date_test,
             ContactTarget* found, EachHundred each_hundred) {
        uint32_t notes = 0;
        int32_t until_hundred = 100;
        find_targets(table, m_first, m_last, codes, found, m_spellings,
                     [&](int32_t i, const ContactTarget& t, const QsoRecord& qso) {
                         notes = mark_contact(m_marks, date_test, i, t, qso, notes);
                         if (--until_hundred != 0)
                             return;
                         until_hundred = 100;
                         m_done.store(i - m_first + 1, std::memory_order_relaxed);
                         each_hundred();
                     });
        m_notes = notes;
        // Sorted here, on the part's own thread, so that joining the parts only reads them.
        m_notes_by_row = m_marks.notes_by_row(notes);
        m_done.store(m_last - m_first + 1, std::memory_order_relaxed);
    }

    int32_t first() const { return m_first; }
    int32_t last() const { return m_last; }
    // How many of the part's contacts the pass has gone through; read from any thread.
    int32_t done() const { return m_done.load(std::memory_order_relaxed); }
    const ContactTargets& modes() const { return m_modes; }
    const SpellingNumbers& spellings() const { return m_spellings; }
    const FirstBuildMarks& marks() const { return m_marks; }
    // The spellings each row gains in the part, by the part's numbers, once run has ended.
    const FirstBuildMarks::NotesByRow& notes_by_row() const { return m_notes_by_row; }

private:
    static ContactTargets modes_of(const ContactTargets& seed_modes) {
        ContactTargets modes;
        modes.modes = seed_modes.modes;
        modes.every_mode_numbered = seed_modes.every_mode_numbered;
        return modes;
    }

    int32_t m_first;
    int32_t m_last;
    ContactTargets m_modes; // the part's spellings only
    SpellingNumbers m_spellings;
    FirstBuildMarks m_marks;
    uint32_t m_notes = 0;
    FirstBuildMarks::NotesByRow m_notes_by_row;
    // Apart from the rest, which the part's own thread writes.
    alignas(64) std::atomic<int32_t> m_done{0};
};

// How many of the log's first contacts number the spellings every part starts from. The log's
// first spellings are met there, and a part that meets only those numbers them as the log
// does, so that its notes and targets are taken as they are.
constexpr int32_t seeding_contacts = 2048;

// Contacts 1..last in part_count(last) parts of about equal size, in order, each starting from
// the spellings of the log's first contacts.
std::vector<std::unique_ptr<PartBuild>> parts_of(const QsoTable& table, int32_t last,
                                                 int32_t rows) {
    ContactTargets seed_modes;
    SpellingNumbers seed(seed_modes);
    for (int32_t i = 1; i <= std::min(last, seeding_contacts); ++i)
        static_cast<void>(seed.number_of(table[i].mode));
    const int32_t count = part_count(last);
    std::vector<std::unique_ptr<PartBuild>> parts;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t first = 1 + static_cast<int32_t>(int64_t{last} * k / count);
        const int32_t end = static_cast<int32_t>(int64_t{last} * (k + 1) / count);
        parts.push_back(std::make_unique<PartBuild>(first, end, rows, seed_modes, seed));
    }
    return parts;
}

// Runs every part but the first on a thread of its own and the first here, showing through
// feedback the count of the contacts done, in hundreds, while they run. A part whose thread
// cannot be started runs here after the first. A failure of any part is thrown here once every
// thread has ended.
void run_parts(std::vector<std::unique_ptr<PartBuild>>& parts, const QsoTable& table,
               const CodeIndex& codes, const DateTest& date_test, ContactTarget* found,
               LoadFeedback& feedback) {
    std::mutex lock;
    std::condition_variable part_ended;
    size_t ended = 0;
    std::vector<std::exception_ptr> failures(parts.size());
    const auto run_one = [&](size_t k, auto each_hundred) {
        try {
            parts[k]->run(table, codes, date_test, found, each_hundred);
        } catch (...) {
            failures[k] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    // The threads read the tables and write the parts: whatever ends this function waits for
    // them first.
    struct JoinAll {
        std::vector<std::thread>& threads;
        ~JoinAll() {
            for (std::thread& thread : threads)
                if (thread.joinable())
                    thread.join();
        }
    } join_all{threads};
    std::vector<size_t> here{0};
    for (size_t k = 1; k < parts.size(); ++k) {
        try {
            threads.emplace_back([&, k] {
                run_one(k, [] {});
                const std::lock_guard<std::mutex> guard(lock);
                ++ended;
                part_ended.notify_one();
            });
        } catch (const std::system_error&) {
            here.push_back(k);
        }
    }
    const auto show_count = [&] {
        int32_t done = 0;
        for (const std::unique_ptr<PartBuild>& part : parts)
            done += part->done();
        feedback.progress_count(decimal(done / 100 * 100));
        feedback.yield();
    };
    for (const size_t k : here)
        run_one(k, show_count);
    {
        std::unique_lock<std::mutex> guard(lock);
        while (ended < threads.size()) {
            part_ended.wait_for(guard, std::chrono::milliseconds(16));
            guard.unlock();
            show_count();
            guard.lock();
        }
    }
    for (std::thread& thread : threads)
        thread.join();
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

// The numbers in the log's order of one part's spellings, by the part's numbers.
struct PartNumbers {
    std::array<int8_t, 64> in_log{};
    bool same = true; // each spelling has the same number in the log as in the part
};

// Numbers the parts' spellings in the order the log meets them (the parts' in order) in
// targets, and gives each part's contacts the log's numbers. False when a spelling has no number
// in the log, or bits do not decide the lists (as for a spelling of another form), which a single
// pass then builds.
[[nodiscard]] bool number_spellings_in_log(const std::vector<std::unique_ptr<PartBuild>>& parts,
                                           ContactTargets& targets,
                                           std::vector<PartNumbers>& numbers) {
    SpellingNumbers in_log(targets);
    numbers.assign(parts.size(), PartNumbers{});
    for (size_t k = 0; k < parts.size(); ++k) {
        const PartBuild& part = *parts[k];
        if (!part.modes().every_mode_numbered)
            return false;
        const std::vector<ModeSpelling>& spellings = part.modes().modes;
        for (size_t n = 0; n < spellings.size(); ++n) {
            const int8_t number =
                in_log.number_of_spelling(part.spellings().keys()[n], spellings[n].text);
            if (number < 0)
                return false;
            numbers[k].in_log[n] = number;
            numbers[k].same &= number == static_cast<int8_t>(n);
        }
    }
    if (!ModeTexts::by_bits(targets))
        return false;
    ContactTarget* const found = first_target(targets, targets.contacts.size());
    for (size_t k = 0; k < parts.size(); ++k) {
        if (numbers[k].same)
            continue;
        for (int32_t i = parts[k]->first(); i <= parts[k]->last(); ++i) {
            int8_t& mode = found[i - 1].mode;
            if (mode >= 0)
                mode = numbers[k].in_log[static_cast<uint8_t>(mode)];
        }
    }
    return true;
}

// The log's bits of the spellings whose bits a part's bits are.
uint64_t bits_in_log(uint64_t part_bits, const PartNumbers& numbers) {
    uint64_t bits = 0;
    for (; part_bits != 0; part_bits &= part_bits - 1)
        bits |= uint64_t{1} << numbers.in_log[static_cast<size_t>(std::countr_zero(part_bits))];
    return bits;
}

// Writes rows 1..rows from the parts: a row's marks are those of every part, and its mode
// list the spellings it gains in the log's order. A spelling a part notes as gained on a row is
// gained in the log unless a part before it met on the row the spelling or one that contains
// it; within a part, the part's own notes decided that already.
void write_joined_rows(const std::vector<std::unique_ptr<PartBuild>>& parts,
                       const std::vector<PartNumbers>& numbers, const QsoTable& table,
                       ContactTargets& targets, int32_t rows, CityWorkTable& work,
                       OneBased<QString>& city_status_text) {
    // By the log's number: the bits of a spelling and of those that contain it.
    std::array<uint64_t, 64> met_before{};
    for (size_t n = 0; n < targets.modes.size(); ++n)
        met_before[n] = targets.modes[n].within | uint64_t{1} << n;
    ModeTexts texts(table, targets);
    std::array<int8_t, 64 * most_parts> gained{};
    for (int32_t m = 1; m <= rows; ++m) {
        uint32_t bits = 0;
        uint64_t known_before = 0; // met on the row in the parts joined so far
        size_t count = 0;
        for (size_t k = 0; k < parts.size(); ++k) {
            const PartBuild& part = *parts[k];
            bits |= part.marks().marks_of(m);
            const PartNumbers& in_log = numbers[k];
            for (const int8_t note : part.notes_by_row().of(m)) {
                const int8_t number =
                    in_log.same ? note : in_log.in_log[static_cast<uint8_t>(note)];
                // Always written, kept only when gained: which notes are varies unpredictably.
                gained[count] = number;
                count += (known_before & met_before[static_cast<uint8_t>(number)]) == 0 ? 1 : 0;
            }
            const uint64_t known = part.marks().known_of(m);
            known_before |= in_log.same ? known : bits_in_log(known, in_log);
        }
        CityWorkRow& row = work[m];
        row = CityWorkRow{};
        row.worked_marks.add(static_cast<uint16_t>(bits));
        row.confirmed_marks.add(static_cast<uint16_t>(bits >> 16));
        texts.write_list(m, city_status_text[m], gained.data(), count);
    }
}

// The first build over several threads, when the log is large enough to gain from them; in one
// pass here otherwise, and for a log whose spellings bits do not decide.
void first_build(const QsoTable& table, int32_t last, const MasterTable& master,
                 const SearchConditions& conditions, int32_t rows, CityWorkTable& work,
                 OneBased<QString>& city_status_text, ContactTargets& targets,
                 LoadFeedback& feedback) {
    if (part_count(last) < 2) {
        build_in_one_pass(table, last, master, conditions, rows, work, city_status_text, targets,
                          feedback);
        return;
    }
    clear_targets(targets, last);
    const CodeIndex codes(master);
    const DateTest date_test(conditions);
    std::vector<std::unique_ptr<PartBuild>> parts = parts_of(table, last, rows);
    run_parts(parts, table, codes, date_test, first_target(targets, last), feedback);
    std::vector<PartNumbers> numbers;
    if (!number_spellings_in_log(parts, targets, numbers)) {
        build_in_one_pass(table, last, master, conditions, rows, work, city_status_text, targets,
                          feedback);
        return;
    }
    write_joined_rows(parts, numbers, table, targets, rows, work, city_status_text);
}

} // namespace

int16_t code_class_of(QStringView code) {
    switch (code.size()) {
    case 4:
        return 1;
    case 5:
        return 2;
    case 6: {
        const char16_t last = code[5].unicode();
        if (is_digit(last))
            return 3;
        return is_letter(last) ? 4 : 0;
    }
    default:
        return 0;
    }
}

int32_t find_master_code(const MasterTable& master, int g, int16_t p, QStringView code) {
    if (g < 1 || g > 4 || p < 1 || p > pref_count)
        return 0;
    const MasterTable::Range range = master.pref_kind_range(p, g);
    return range.first > 0 ? walk_master_list(master, g, range, code) : 0;
}

void find_contact_targets(const QsoTable& table, int32_t qso_count, const MasterTable& master,
                          ContactTargets& targets) {
    const int32_t last = std::max(0, std::min(qso_count, table.size()));
    if (targets_found(targets, last))
        return;
    clear_targets(targets, last);
    const CodeIndex codes(master);
    SpellingNumbers spellings(targets);
    find_targets(table, 1, last, codes, first_target(targets, last), spellings,
                 [](int32_t, const ContactTarget&, const QsoRecord&) {});
}

QString work_table_progress_text() {
    return u"都市Code検索データ再構築中です。"_s + crlf() + u"暫くお待ち下さい。"_s;
}

void set_code_data(const QsoTable& table, int32_t qso_count, const MasterTable& master,
                   const SearchConditions& conditions, CityWorkTable& work,
                   OneBased<QString>& city_status_text, ContactTargets& targets,
                   LoadFeedback& feedback) {
    const int32_t rows =
        std::max(0, std::min({master.city_count, work.size(), city_status_text.size()}));
    feedback.progress_open(work_table_progress_text(), u"0"_s, u" /  "_s + decimal(qso_count));

    const int32_t last = std::max(0, std::min(qso_count, table.size()));
    if (targets_found(targets, last)) {
        rebuild_rows(table, last, conditions, targets, rows, work, city_status_text, &feedback);
    } else {
        first_build(table, last, master, conditions, rows, work, city_status_text, targets,
                    feedback);
    }
    feedback.progress_count(decimal(qso_count));
    feedback.yield();
    feedback.progress_close();
}

} // namespace ruskel
