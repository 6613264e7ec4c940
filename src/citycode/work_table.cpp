// SPDX-License-Identifier: MIT
#include "citycode/work_table.h"

#include "callsign/band_slot.h"
#include "callsign/search_call.h"
#include "text/line_break.h"
#include "text/text_fit.h"

#include <algorithm>
#include <optional>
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

    QStringView code_at(int32_t m) const {
        if (m < 1 || m > m_master.city_code.size())
            return {};
        return trim_blanks(m_master.city_code[m]);
    }

    int32_t walk(int g, MasterTable::Range range, QStringView code) const {
        const OneBased<int16_t>& list = m_master.kind_list(g);
        const int16_t last = std::min<int32_t>(range.last, list.size());
        for (int16_t pos = range.first; pos <= last; ++pos) {
            const int32_t m = list[pos];
            if (code_at(m).compare(code, Qt::CaseInsensitive) == 0)
                return m;
        }
        return 0;
    }

    const MasterTable& m_master;
    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    std::array<bool, class_lists> m_keyed{true, true, true, true};
};

// A field as stored, blanks included, as one number when every character is below 256 (0
// otherwise): the memories below recognise a spelling met before from it without trimming or
// comparing texts.
template <int N> uint64_t raw_key(const FixedText<N>& field) {
    static_assert(N <= 7);
    const QStringView chars = field.view();
    uint64_t key = uint64_t{1} << 63;
    unsigned high = 0;
    for (int i = 0; i < N; ++i) {
        const char16_t c = chars[i].unicode();
        high |= c;
        key |= static_cast<uint64_t>(c & 0xFF) << (8 * i);
    }
    return (high >> 8) != 0 ? 0 : key;
}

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

// The mode of a contact: the text a row's mode list gets, and the number of its spelling.
struct ContactMode {
    QStringView text; // blanks removed
    int id = -1;      // -1: a spelling without a number, searched for in the text every time
};

// Which modes the rows' mode lists hold, without searching the texts. Each spelling met gets a
// number and a bit (up to 64; a log rarely has more than a handful), with the bits of the
// spellings that contain it (compared without regard to case). A row's bits are the spellings
// its text is known to hold. A spelling of ASCII letters without "/" lies in a mode list exactly
// when it lies in one of the modes appended to it, so when it is in neither the row's bits nor
// contained in one of them, the text does not hold it. Spellings of other characters, and every
// spelling once a 65th has come, are searched for in the text.
class ModeMemory {
public:
    explicit ModeMemory(int32_t rows) : m_known(static_cast<size_t>(rows) + 1, 0) {}

    ContactMode of(const FixedText<3>& mode) {
        const QStringView text = mode.trimmed();
        const uint64_t key = raw_key(mode);
        if (key == 0 || key != m_last_key) {
            m_last_key = key;
            m_last_id = key == 0 || text.isEmpty() ? -1 : id_of(key, text);
        }
        return ContactMode{text, m_last_id};
    }

    // Whether text, the mode list of row m, holds the mode.
    bool holds(int32_t m, const ContactMode& mode, QStringView text) const {
        if (mode.id >= 0) {
            const Spelling& spelling = m_spellings[static_cast<size_t>(mode.id)];
            const uint64_t known = m_known[static_cast<size_t>(m)];
            if ((known & bit(mode.id)) != 0)
                return true;
            if (m_every_spelling_numbered && spelling.plain)
                return (known & spelling.within) != 0;
        }
        return !text.isEmpty() && contains_ignoring_case(text, mode.text);
    }
    void remember(int32_t m, const ContactMode& mode) {
        if (mode.id >= 0)
            m_known[static_cast<size_t>(m)] |= bit(mode.id);
    }

private:
    struct Spelling {
        uint64_t key = 0;
        QString text;
        bool plain = false;  // ASCII without "/"
        uint64_t within = 0; // the spellings that contain this one, itself included
    };
    static uint64_t bit(int id) { return uint64_t{1} << id; }

    int id_of(uint64_t key, QStringView text) {
        for (size_t i = 0; i < m_spellings.size(); ++i)
            if (m_spellings[i].key == key)
                return static_cast<int>(i);
        if (m_spellings.size() == 64) {
            m_every_spelling_numbered = false;
            return -1;
        }
        const int id = static_cast<int>(m_spellings.size());
        Spelling added{key, text.toString(), is_ascii(text) && !text.contains(u'/'), bit(id)};
        for (size_t i = 0; i < m_spellings.size(); ++i) {
            Spelling& other = m_spellings[i];
            if (contains_ignoring_case(other.text, text))
                added.within |= bit(static_cast<int>(i));
            if (contains_ignoring_case(text, other.text))
                other.within |= bit(id);
        }
        m_spellings.push_back(std::move(added));
        return id;
    }

    std::vector<uint64_t> m_known;
    std::vector<Spelling> m_spellings;
    bool m_every_spelling_numbered = true;
    uint64_t m_last_key = 0;
    int m_last_id = -1;
};

// Where a contact's code leads: its own entry and the city or county that holds it (0 when
// none). It depends on the code alone, so it is found once per distinct code of the log and
// remembered; logs repeat their codes thousands of times.
struct CodeTarget {
    int32_t own = 0;
    int32_t parent = 0;
};

class TargetMemory {
public:
    explicit TargetMemory(const CodeFinder& finder) : m_finder(finder), m_slots(slot_count) {}

    CodeTarget target_of(const FixedText<6>& code) {
        const uint64_t key = raw_key(code);
        if (key == 0)
            return resolve(code.trimmed());
        size_t i = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 40) & (slot_count - 1);
        while (m_slots[i].key != 0) {
            if (m_slots[i].key == key)
                return m_slots[i].target;
            i = (i + 1) & (slot_count - 1);
        }
        const CodeTarget target = resolve(code.trimmed());
        if (m_used * 2 < slot_count) { // beyond that, odd codes are simply found again
            m_slots[i] = Slot{key, target};
            ++m_used;
        }
        return target;
    }

private:
    static constexpr size_t slot_count = 16384;
    struct Slot {
        uint64_t key = 0;
        CodeTarget target;
    };

    CodeTarget resolve(QStringView q) const {
        if (q.isEmpty())
            return {};
        const int16_t cls = code_class_of(q);
        const int16_t p = cls != 0 ? prefecture_of(q) : int16_t{0};
        if (p == 0)
            return {};
        CodeTarget target;
        target.own = m_finder.find(cls, p, q);
        // A ward also marks its city, a town or village its county; only when it is found
        // itself.
        if (target.own != 0 && cls == 3)
            target.parent = m_finder.find(1, p, q.left(4));
        else if (target.own != 0 && cls == 4)
            target.parent = m_finder.find(2, p, q.left(5));
        return target;
    }

    const CodeFinder& m_finder;
    std::vector<Slot> m_slots;
    size_t m_used = 0;
};

class Marker {
public:
    Marker(CityWorkTable& work, OneBased<QString>& status, int32_t rows)
        : m_work(work), m_status(status), m_rows(rows), m_modes(rows) {}

    // The mode of a counting contact, worked out once for its own code and its parent.
    ContactMode mode_of(const QsoRecord& qso) { return m_modes.of(qso.mode); }

    void mark(int32_t m, BandSlot s, bool confirmed, const ContactMode& mode) {
        if (m < 1 || m > m_rows)
            return;
        CityWorkRow& row = m_work[m];
        row.worked_marks.put(s, u'W');
        row.worked_marks.put(all_bands_position, u'W');
        if (confirmed) {
            row.confirmed_marks.put(s, u'C');
            row.confirmed_marks.put(all_bands_position, u'C');
        }
        add_mode(m, mode);
    }

private:
    void add_mode(int32_t m, const ContactMode& mode) {
        if (mode.text.isEmpty())
            return;
        QString& text = m_status[m];
        if (!m_modes.holds(m, mode, text)) {
            text.append(mode.text);
            text.append(u'/');
        }
        m_modes.remember(m, mode);
    }

    CityWorkTable& m_work;
    OneBased<QString>& m_status;
    int32_t m_rows;
    ModeMemory m_modes;
};

void clear_rows(CityWorkTable& work, OneBased<QString>& status, int32_t rows) {
    for (int32_t m = 1; m <= rows; ++m) {
        work[m].confirmed_marks.clear();
        work[m].worked_marks.clear();
        status[m].truncate(0);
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

QString work_table_progress_text() {
    return u"都市Code検索データ再構築中です。"_s + crlf() + u"暫くお待ち下さい。"_s;
}

void set_code_data(const QsoTable& table, int32_t qso_count, const MasterTable& master,
                   const SearchConditions& conditions, CityWorkTable& work,
                   OneBased<QString>& city_status_text, LoadFeedback& feedback) {
    const int32_t rows =
        std::max(0, std::min({master.city_count, work.size(), city_status_text.size()}));
    clear_rows(work, city_status_text, rows);
    feedback.progress_open(work_table_progress_text(), u"0"_s, u" /  "_s + decimal(qso_count));

    const CodeFinder finder(master);
    TargetMemory targets(finder);
    Marker marker(work, city_status_text, rows);
    const bool test_date = conditions.date_relation != date_relation::any_date;
    const int32_t last = std::min(qso_count, table.size());
    auto qso = table.begin();
    for (int32_t i = 1; i <= last; ++i, ++qso) {
        // The tests in the order of their cost; which one rejects a contact does not matter.
        const CodeTarget target = targets.target_of(qso->code);
        const BandSlot s = target.own != 0 ? band_slot_of(qso->freq.view()) : no_band;
        if (s != no_band &&
            (!test_date || passes_date_test(qso->date.view(), conditions.date_relation,
                                            conditions.search_date))) {
            const bool confirmed = !qso->qsl_rcvd.trimmed().isEmpty();
            const ContactMode mode = marker.mode_of(*qso);
            marker.mark(target.own, s, confirmed, mode);
            if (target.parent != 0)
                marker.mark(target.parent, s, confirmed, mode);
        }
        if (i % 100 == 0)
            feedback.progress_count(decimal(i));
        feedback.yield();
    }
    feedback.progress_count(decimal(qso_count));
    feedback.yield();
    feedback.progress_close();
}

} // namespace ruskel
