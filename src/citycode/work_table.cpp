// SPDX-License-Identifier: MIT
#include "citycode/work_table.h"

#include "conditions/band_slot.h"
#include "conditions/contact_tests.h"
#include "text/line_break.h"
#include "text/text_fit.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <span>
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

// A code of at most six ASCII characters as one number, letters folded to upper case, with
// its kind list in the top byte: two codes that compare equal without regard to case give
// the same key. Codes with other characters have no key.
std::optional<uint64_t> code_key(int g, QStringView code) {
    if (code.isEmpty() || code.size() > longest_code)
        return std::nullopt;
    uint64_t key = static_cast<uint64_t>(g) << 56 | static_cast<uint64_t>(code.size()) << 48;
    for (qsizetype i = 0; i < code.size(); ++i) {
        char16_t c = code[i].unicode();
        if (c >= 0x80)
            return std::nullopt;
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
        key |= static_cast<uint64_t>(c) << (8 * i);
    }
    return key;
}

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

// Finds a code in kind list g of prefecture p as a walk through that prefecture's part of the
// list would: the first entry whose code equals it without regard to case.
//
// The master does not change while the program runs, but a walk per contact would cost a
// hundred comparisons for a town; so every code of the four lists goes into a hash table once
// per rebuild, holding the first position of that code in its list. Every entry of a code
// belongs to the code's own prefecture, so that first position is what the walk meets first
// when it lies inside the prefecture's part; where it does not (or a list holds a code the
// table cannot key), the walk itself runs.
class CodeFinder {
public:
    explicit CodeFinder(const MasterTable& master) : m_master(master) {
        size_t entries = 0;
        for (int g = 1; g <= class_lists; ++g)
            entries += static_cast<size_t>(std::max<int16_t>(master.kind_count(g), 0));
        size_t slots = 16;
        while (slots < entries * 2)
            slots *= 2;
        m_mask = slots - 1;
        m_slots.assign(slots, Slot{});
        for (int g = 1; g <= class_lists; ++g)
            add_list(g);
    }

    // The master index found, 0 when none.
    int32_t find(int g, int16_t p, QStringView code) const {
        const MasterTable::Range range = m_master.pref_kind_range(p, g);
        if (range.first <= 0)
            return 0;
        if (!m_keyed[static_cast<size_t>(g - 1)])
            return walk(g, range, code);
        const std::optional<uint64_t> key = code_key(g, code);
        if (!key)
            return walk(g, range, code);
        const Slot& slot = m_slots[slot_of(*key)];
        if (slot.key == 0 || slot.position > range.last)
            return 0;
        if (slot.position < range.first)
            return walk(g, range, code);
        return m_master.kind_list(g)[slot.position];
    }

private:
    struct Slot {
        uint64_t key = 0; // 0 = empty; a key always has its list in the top byte
        int16_t position = 0;
    };

    static size_t hash(uint64_t key) {
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 40);
    }

    // The slot that holds key, or the empty slot where it would go.
    size_t slot_of(uint64_t key) const {
        size_t i = hash(key) & m_mask;
        while (m_slots[i].key != 0 && m_slots[i].key != key)
            i = (i + 1) & m_mask;
        return i;
    }

    void add_list(int g) {
        const OneBased<int16_t>& list = m_master.kind_list(g);
        const int16_t count = std::min<int32_t>(m_master.kind_count(g), list.size());
        for (int16_t pos = 1; pos <= count; ++pos) {
            const std::optional<uint64_t> key = code_key(g, code_at(list[pos]));
            if (!key) {
                m_keyed[static_cast<size_t>(g - 1)] = false;
                continue;
            }
            Slot& slot = m_slots[slot_of(*key)];
            if (slot.key == 0)
                slot = Slot{*key, pos}; // the first position of the code stays
        }
    }

    QStringView code_at(int32_t m) const { return master_code_at(m_master, m); }

    int32_t walk(int g, MasterTable::Range range, QStringView code) const {
        return walk_master_list(m_master, g, range, code);
    }

    const MasterTable& m_master;
    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    std::array<bool, class_lists> m_keyed{true, true, true, true};
};

// A field as stored, blanks included, as one number when every byte is ASCII (0 otherwise):
// the memories below recognise a spelling met before from it without decoding, trimming or
// comparing texts. ASCII bytes are their own characters, so equal numbers are equal texts.
template <int N> uint64_t raw_key(const Cp932Field<N>& field) {
    static_assert(N <= 7);
    const QByteArrayView bytes = field.bytes();
    uint64_t key = uint64_t{1} << 63;
    unsigned high = 0;
    for (int i = 0; i < N; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        high |= b;
        key |= static_cast<uint64_t>(b) << (8 * i);
    }
    return (high & 0x80u) != 0 ? 0 : key;
}

// The band slot of a contact's frequency, remembered by the field's bytes as stored (which
// decide its text): a log has few distinct frequencies, met over and over, and decoding one
// costs many times what finding it again here does. A memory slot holds the last frequency
// that fell on it.
class BandMemory {
public:
    int8_t slot_of(const FreqField& freq) {
        const QByteArrayView bytes = freq.bytes();
        uint64_t key = uint64_t{1} << 63; // no stored field is key 0, the empty slot
        for (int i = 0; i < FreqField::width; ++i)
            key |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
        const size_t i = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 58);
        if (m_keys[i] != key) {
            const FixedText<FreqField::width> text = freq.decoded();
            m_keys[i] = key;
            m_slots[i] = static_cast<int8_t>(band_slot_of(text.view()));
        }
        return m_slots[i];
    }

private:
    static constexpr size_t slot_count = 64;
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

// Rows past the table's last that take the marks of a contact that does not count, or of a
// parent that is not there, each contact's in turn: a single such row, met by nearly every
// contact, would make each contact's marks wait for the last one's.
constexpr int32_t sink_rows = 16;

// Master indexes are 16-bit (city_capacity is at most 32767); one beyond marks nothing.
int16_t index16(int32_t m) {
    return m > 0 && m <= std::numeric_limits<int16_t>::max() ? static_cast<int16_t>(m) : 0;
}

// Where a contact's code leads (its own entry and the city or county that holds it) depends on
// the code alone, so it is found once per distinct code of the log and remembered; logs repeat
// their codes thousands of times.
struct CodeTarget {
    int16_t own = 0;
    int16_t parent = 0;
};

class TargetMemory {
public:
    explicit TargetMemory(const CodeFinder& finder) : m_finder(finder), m_slots(slot_count) {}

    CodeTarget target_of(const Cp932Field<6>& code) {
        const uint64_t key = raw_key(code);
        if (key == 0)
            return resolve(code);
        if (key == m_last_key) // contacts in a row often share their code
            return m_last_target;
        m_last_key = key;
        m_last_target = remembered(code, key);
        return m_last_target;
    }

private:
    CodeTarget remembered(const Cp932Field<6>& code, uint64_t key) {
        size_t i = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 40) & (slot_count - 1);
        while (m_slots[i].key != 0) {
            if (m_slots[i].key == key)
                return m_slots[i].target;
            i = (i + 1) & (slot_count - 1);
        }
        const CodeTarget target = resolve(code);
        if (m_used * 2 < slot_count) { // beyond that, odd codes are simply found again
            m_slots[i] = Slot{key, target};
            ++m_used;
        }
        return target;
    }

    static constexpr size_t slot_count = 16384;
    struct Slot {
        uint64_t key = 0;
        CodeTarget target;
    };

    CodeTarget resolve(const Cp932Field<6>& code) const {
        const FixedText<6> text = code.decoded();
        return resolve(text.trimmed());
    }
    CodeTarget resolve(QStringView q) const {
        if (q.isEmpty())
            return {};
        const int16_t cls = code_class_of(q);
        const int16_t p = cls != 0 ? prefecture_of(q) : int16_t{0};
        if (p == 0)
            return {};
        CodeTarget target;
        target.own = index16(m_finder.find(cls, p, q));
        // A ward also marks its city, a town or village its county; only when it is found
        // itself.
        if (target.own != 0 && cls == 3)
            target.parent = index16(m_finder.find(1, p, q.left(4)));
        else if (target.own != 0 && cls == 4)
            target.parent = index16(m_finder.find(2, p, q.left(5)));
        return target;
    }

    const CodeFinder& m_finder;
    std::vector<Slot> m_slots;
    size_t m_used = 0;
    uint64_t m_last_key = 0;
    CodeTarget m_last_target;
};

// The spellings of the log's modes get numbers in the order first met (up to 64; a log rarely
// has more than a handful), each with the bits of the spellings that contain it.
class SpellingNumbers {
public:
    explicit SpellingNumbers(ContactTargets& targets) : m_targets(targets) {}

    int8_t number_of(const Cp932Field<3>& mode) {
        const uint64_t key = raw_key(mode);
        if (key != 0 && key == m_last_key) // the last spelling, which was not blank
            return m_last_number;
        const FixedText<3> decoded_mode = mode.decoded();
        const QStringView text = decoded_mode.trimmed();
        if (text.isEmpty())
            return no_mode;
        int8_t number = unnumbered_mode;
        const auto known = std::find(m_keys.begin(), m_keys.end(), key);
        if (key != 0 && known != m_keys.end())
            number = static_cast<int8_t>(known - m_keys.begin());
        else if (key != 0 && m_keys.size() < 64)
            number = add(key, text);
        else
            m_targets.every_mode_numbered = false;
        m_last_key = key;
        m_last_number = number;
        return number;
    }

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
        m_targets.modes.push_back(std::move(added));
        m_keys.push_back(key);
        return static_cast<int8_t>(number);
    }

    ContactTargets& m_targets;
    std::vector<uint64_t> m_keys;
    uint64_t m_last_key = 0;
    int8_t m_last_number = no_mode;
};

// The rows' mode lists. When every spelling of the log has a number and is ASCII without "/"
// (nearly every log), whether a list holds a mode follows from bits alone: such a spelling lies
// in a mode list exactly when it lies in one of the modes appended to it, so a row's bits (the
// spellings met on it) and each spelling's bits of the spellings that contain it decide. The
// pass then only notes which row gains which mode, in order, and the texts are written once at
// the end, each only where it differs from the text already there. Other logs append to the
// texts during the pass and search them.
class ModeLists {
public:
    // marks: how many rows the pass marks at most.
    ModeLists(OneBased<QString>& status, ContactTargets& targets, int32_t rows, size_t marks)
        : m_status(status), m_targets(targets), m_rows(rows), m_by_bits(by_bits(targets)),
          m_known(static_cast<size_t>(rows) + 1 + sink_rows, ~uint64_t{0}) {
        // Rows 1..rows start with no mode; row 0 and the sink rows take what marks no row,
        // and hold every mode.
        std::fill(m_known.begin() + 1, m_known.begin() + 1 + rows, 0);
        if (m_by_bits) {
            m_slashed = slashed_spellings(targets);
            for (size_t n = 0; n < targets.modes.size(); ++n) {
                m_bit[n + 1] = uint64_t{1} << n;
                m_within[n + 1] = targets.modes[n].within;
            }
            // Kept with the targets from one rebuild to the next, so that a rebuild reuses
            // memory whose pages are already in instead of taking and faulting in fresh ones.
            if (targets.mode_notes.size() < marks + 1)
                targets.mode_notes.resize(marks + 1);
            m_appended = targets.mode_notes.data();
        } else
            for (int32_t m = 1; m <= rows; ++m)
                status[m].truncate(0);
    }

    // The mode of a contact (number into the spellings, no_mode or unnumbered_mode) met on
    // row m, or on row 0 or a sink row, which have no list.
    void add(int32_t m, int8_t number, const QsoRecord& qso) {
        if (m_by_bits)
            add_by_bits(m, number);
        else if (m >= 1 && m <= m_rows && number != no_mode)
            add_to_text(m, number, qso);
    }

    // Writes the texts the pass noted.
    void finish() {
        if (!m_by_bits)
            return;
        // The rows' modes in order: a stable sort of the notes by row.
        std::vector<int32_t> first(static_cast<size_t>(m_rows) + 2, 0);
        const std::span<const Appended> appended(m_appended, m_appended_count);
        for (const Appended a : appended)
            ++first[row_of(a) + 1];
        for (size_t m = 1; m < first.size(); ++m)
            first[m] += first[m - 1];
        std::vector<int8_t> numbers(appended.size());
        std::vector<int32_t> next(first.begin(), first.end() - 1);
        for (const Appended a : appended)
            numbers[static_cast<size_t>(next[row_of(a)]++)] = number_of(a);
        for (int32_t m = 1; m <= m_rows; ++m) {
            const auto begin = numbers.begin() + first[static_cast<size_t>(m)];
            const auto end = numbers.begin() + first[static_cast<size_t>(m) + 1];
            share_text(m_status[m], begin, end);
        }
    }

private:
    // A note that a row gains a spelling: the row in the low 32 bits, the spelling's number
    // above them; one word, so that noting it is one store.
    using Appended = uint64_t;
    static Appended appended(int32_t m, int8_t number) {
        return static_cast<uint32_t>(m) | static_cast<uint64_t>(static_cast<uint8_t>(number)) << 32;
    }
    static size_t row_of(Appended a) { return static_cast<uint32_t>(a); }
    static int8_t number_of(Appended a) { return static_cast<int8_t>(a >> 32); }

    static uint64_t bit(int8_t number) { return uint64_t{1} << number; }
    const ModeSpelling& spelling(int8_t number) const {
        return m_targets.modes[static_cast<size_t>(number)];
    }

    // Whether a row meets a spelling for the first time varies from one contact to the next
    // as no branch predictor can follow, so nothing here branches: the note is always written
    // and kept only when the row's list gains the spelling.
    void add_by_bits(int32_t m, int8_t number) {
        const auto n = static_cast<size_t>(number + 1); // 0 for a blank mode, which has no bit
        uint64_t& known = m_known[static_cast<size_t>(m)];
        const bool gains = ((m_bit[n] & ~known) != 0) & ((known & m_within[n]) == 0);
        m_appended[m_appended_count] = appended(m, number);
        m_appended_count += gains ? 1 : 0;
        known |= m_bit[n];
    }

    [[gnu::noinline]] void add_to_text(int32_t m, int8_t number, const QsoRecord& qso) {
        const FixedText<3> logged = qso.mode.decoded();
        const QStringView mode =
            number >= 0 ? QStringView(spelling(number).text) : logged.trimmed();
        QString& text = m_status[m];
        if (!holds(m, number, mode, text)) {
            text.append(mode);
            text.append(u'/');
        }
        if (number >= 0)
            m_known[static_cast<size_t>(m)] |= bit(number);
    }

    bool holds(int32_t m, int8_t number, QStringView mode, QStringView text) const {
        if (number >= 0 && (m_known[static_cast<size_t>(m)] & bit(number)) != 0)
            return true;
        return !text.isEmpty() && contains_ignoring_case(text, mode);
    }

    // Lists of up to this many spellings are shared between rows (six bits a number, the count
    // in the top byte of the key).
    static constexpr std::ptrdiff_t shared_longest = 9;

    // text becomes the spellings of numbers, each followed by "/", shared with every row that
    // has the same list; left alone when it shares that text already. A shared text cannot
    // change while it is shared (a write to a row's text gives the row its own copy first), so
    // holding the same characters of the same block is holding the same list.
    void share_text(QString& text, std::vector<int8_t>::const_iterator begin,
                    std::vector<int8_t>::const_iterator end) {
        const std::ptrdiff_t count = end - begin;
        if (count == 0 || count > shared_longest) {
            write_text(text, begin, end);
            return;
        }
        uint64_t key = static_cast<uint64_t>(count) << 56;
        for (auto n = begin; n != end; ++n)
            key |= static_cast<uint64_t>(*n) << (6 * (n - begin));
        const auto [at, added] = m_targets.mode_texts.try_emplace(key);
        QString& shared = at->second;
        if (added)
            write_text(shared, begin, end);
        if (!text.isSharedWith(shared) || text.constData() != shared.constData() ||
            text.size() != shared.size())
            text = shared;
    }

    // text becomes the spellings of numbers, each followed by "/"; left alone when it is that
    // already, as it is for most rows from one rebuild to the next. A spelling of this kind
    // is at most three characters, so with its "/" it is one 64-bit word: the words are laid
    // down whole, each over the spare end of the one before.
    void write_text(QString& text, std::vector<int8_t>::const_iterator begin,
                    std::vector<int8_t>::const_iterator end) const {
        std::array<char16_t, 64 * Slashed::longest> chars;
        size_t length = 0;
        for (auto n = begin; n != end; ++n) {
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

    // Whether the rows' lists can be decided from bits and written as words.
    static bool by_bits(const ContactTargets& targets) {
        return targets.every_mode_numbered &&
               std::all_of(targets.modes.begin(), targets.modes.end(), [](const ModeSpelling& s) {
                   return s.plain && static_cast<size_t>(s.text.size()) < Slashed::longest;
               });
    }

    OneBased<QString>& m_status;
    ContactTargets& m_targets;
    int32_t m_rows;
    bool m_by_bits;
    std::vector<Slashed> m_slashed;
    std::vector<uint64_t> m_known;
    // By spelling number + 1: its bit, and the bits of the spellings that contain it.
    std::array<uint64_t, 65> m_bit{};
    std::array<uint64_t, 65> m_within{};
    Appended* m_appended = nullptr; // into the targets' mode_notes
    size_t m_appended_count = 0;
};

// Marks the rows for the counting contacts. The pass runs over a copy of the marks as bits, in
// which row 0 takes the marks of a contact that does not count (or of a parent that is not
// there), so that the pass itself decides nothing: which rows a contact marks, and whether it
// counts at all, vary from one contact to the next as no branch predictor can follow.
class Marker {
public:
    // marks: how many rows the pass marks at most.
    Marker(CityWorkTable& work, OneBased<QString>& status, ContactTargets& targets, int32_t rows,
           size_t marks)
        : m_work(work), m_rows(rows), m_marks(static_cast<size_t>(rows) + 1 + sink_rows),
          m_modes(status, targets, rows, marks) {}

    // The sink row for contact i.
    int32_t sink(int32_t i) const { return m_rows + 1 + (i & (sink_rows - 1)); }

    // Marks row m (0 or a sink row for none) for a contact.
    void mark(int32_t m, const ContactTarget& contact, const QsoRecord& qso) {
        const size_t row = m >= 1 && m <= m_rows + sink_rows ? static_cast<size_t>(m) : 0;
        // Band slot s (1..15) and the all-bands position, as worked and, with a QSL mark, as
        // confirmed; slot 0 (no band) never counts, so it only reaches row 0 or a sink row.
        const uint32_t positions = ((1u << contact.slot) >> 1) | (1u << (all_bands_position - 1));
        m_marks[row] |= positions * (1u + (static_cast<uint32_t>(contact.confirmed) << 16));
        m_modes.add(static_cast<int32_t>(row), contact.mode, qso);
    }

    // Writes the marks and the mode lists into the table.
    void finish() {
        for (int32_t m = 1; m <= m_rows; ++m) {
            const RowMarks marks = m_marks[static_cast<size_t>(m)];
            m_work[m] = CityWorkRow{};
            m_work[m].worked_marks.add(static_cast<uint16_t>(marks));
            m_work[m].confirmed_marks.add(static_cast<uint16_t>(marks >> 16));
        }
        m_modes.finish();
    }

private:
    // A row's worked marks in the low 16 bits, its confirmed marks in the high 16: one word,
    // so that marking a row is one store.
    using RowMarks = uint32_t;

    CityWorkTable& m_work;
    int32_t m_rows;
    std::vector<RowMarks> m_marks;
    ModeLists m_modes;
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
int32_t contact_date(const DateField& field) {
    const int32_t yymmdd = field.yymmdd();
    if (yymmdd < 0)
        return 0;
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
          m_by_number(m_number != 0 && m_relation >= date_relation::on_or_before &&
                      m_relation <= date_relation::on_or_after),
          m_lowest(m_relation == date_relation::on_or_before ? 0 : m_number),
          m_highest(m_relation == date_relation::on_or_after ? std::numeric_limits<int32_t>::max()
                                                             : m_number) {}

    bool passes(const ContactTarget& contact, const QsoRecord& qso) const {
        if (m_relation == date_relation::any_date)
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

    int16_t m_relation;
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

// What does not change between rebuilds, for every contact: where its code leads, its band,
// its QSL mark and the number of its mode.
void find_targets(const QsoTable& table, int32_t last, const MasterTable& master,
                  ContactTargets& targets) {
    targets.contacts.allocate(last);
    targets.modes.clear();
    targets.every_mode_numbered = true;
    targets.mode_texts.clear();
    const CodeFinder finder(master);
    TargetMemory codes(finder);
    SpellingNumbers spellings(targets);
    BandMemory bands;
    for (int32_t i = 1; i <= last; ++i) {
        const QsoRecord& qso = table[i];
        ContactTarget& t = targets.contacts[i];
        const CodeTarget code = codes.target_of(qso.code);
        t.own = code.own;
        t.parent = code.parent;
        t.slot = bands.slot_of(qso.freq);
        t.confirmed = qso.qsl_rcvd.first_byte() != ' '; // one character: blank or a mark
        t.mode = spellings.number_of(qso.mode);
        t.date = contact_date(qso.date);
    }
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
    if (!targets.contacts.allocated() || targets.contacts.size() != last)
        find_targets(table, last, master, targets);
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
    find_contact_targets(table, last, master, targets);
    // Each contact marks its own row and its parent's (or row 0 for none).
    Marker marker(work, city_status_text, targets, rows, 2 * static_cast<size_t>(last));
    const DateTest date_test(conditions);
    auto qso = table.begin();
    auto target = targets.contacts.begin();
    int32_t until_count = 100;
    for (int32_t i = 1; i <= last; ++i, ++qso, ++target) {
        const ContactTarget& t = *target;
        const bool counts = (t.own != 0) & (t.slot != no_band) & date_test.passes(t, *qso);
        const int32_t sink = marker.sink(i);
        marker.mark(either(counts, t.own, sink), t, *qso);
        marker.mark(either(counts & (t.parent != 0), t.parent, sink), t, *qso);
        // A contact costs a few nanoseconds here, so the yield is offered with each count
        // step rather than after every contact; the pacing of the yields stays the same.
        if (--until_count == 0) {
            feedback.progress_count(decimal(i));
            feedback.yield();
            until_count = 100;
        }
    }
    marker.finish();
    feedback.progress_count(decimal(qso_count));
    feedback.yield();
    feedback.progress_close();
}

} // namespace ruskel
