// SPDX-License-Identifier: MIT
#pragma once
// The city-code work table: for every entry of the master list, on which bands a place has been
// worked and confirmed, and the modes it was worked in. Rebuilt in one pass over the contacts.
//
// What the windows call: the program builds the table at start-up, and the search-condition
// dialog rebuilds it after a change of the date condition, through set_code_data(AppData&,
// LoadFeedback&) in app/work_table_step.h (progress window and the stage work_table_built). The
// city-code window reads it only through the result lines of citycode/city_result_lines.h.

#include "conditions/search_conditions.h"
#include "hamlog/load_feedback.h"
#include "hamlog/master_table.h"
#include "hamlog/qso_table.h"

#include <QChar>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ruskel {

// Character position 16 of the marks stands for every band together; 1..15 are the band slots.
inline constexpr int all_bands_position = 16;

// Sixteen marks, one per band slot and one for all bands: Mark where a counting contact is,
// blank elsewhere. Held as bits, so a row is four bytes; the text is made only when something
// reads it.
template <char16_t Mark> class BandMarks {
public:
    static constexpr int width = 16;

    // position 1..16; blank outside.
    QChar at(int position) const { return QChar(holds(position) ? Mark : u' '); }
    // Marks the positions whose bits are set, bit 0 for position 1.
    void add(uint16_t positions) { m_bits |= positions; }
    QString text() const {
        QString chars(width, u' ');
        for (int position = 1; position <= width; ++position)
            if (holds(position))
                chars[position - 1] = QChar(Mark);
        return chars;
    }

private:
    static uint16_t bit(int position) { return static_cast<uint16_t>(1u << (position - 1)); }
    bool holds(int position) const {
        return position >= 1 && position <= width && (m_bits & bit(position)) != 0;
    }

    uint16_t m_bits = 0;
};

// One row per master index. Held inline, so the table is one block of memory that is cleared
// and freed at once.
struct CityWorkRow {
    BandMarks<u'C'> confirmed_marks; // where a counting contact has a QSL-received mark
    BandMarks<u'W'> worked_marks;    // where a counting contact is
};
// A row of no marks is all zero bits, so the table is allocated without writing it.
template <> inline constexpr bool zero_bytes_are_empty<CityWorkRow> = true;

// CityWorkTable(m) for master index m = 1..city_capacity; rows 1..city_count are used.
using CityWorkTable = OneBased<CityWorkRow>;

// What the rebuild needs of a contact, none of which changes while the program runs: where its
// code leads in the master (its own entry, and the city or county that holds a ward, town or
// village; 0 when none), its band slot, its QSL-received mark, its mode and its date.
inline constexpr int8_t no_mode = -1;         // the mode is blank
inline constexpr int8_t unnumbered_mode = -2; // read the mode from the contact itself
struct ContactTarget {
    int16_t own = 0;
    int16_t parent = 0;
    int8_t slot = 0; // BandSlot
    bool confirmed = false;
    // A number into ContactTargets::modes, or one of the two above. Every target is written
    // whole by the pass that finds it; until then it is all zero bytes, so that the table of
    // targets is allocated without writing it.
    int8_t mode = 0;
    // The date with its century as the number yyyymmdd, for a date field of the usual
    // "yy-mm-dd" digits; 0 for any other, which is tested as text.
    int32_t date = 0;
};
template <> inline constexpr bool zero_bytes_are_empty<ContactTarget> = true;

// A spelling of a mode in the log (blanks removed), with the bits of the spellings that
// contain it (compared without regard to case), itself included.
struct ModeSpelling {
    QString text;
    bool plain = false; // ASCII without "/"
    uint64_t within = 0;
};

struct ContactTargets {
    OneBased<ContactTarget> contacts; // 1..qso_count
    std::vector<ModeSpelling> modes;  // at most 64
    bool every_mode_numbered = true;  // false once a spelling had no number left
    // The mode lists written so far, by the numbers of their spellings in order. Rows with the
    // same list share its text, so that a later rebuild sees a row's list unchanged from the
    // text it holds without reading it.
    std::unordered_map<uint64_t, QString> mode_texts;
    // For each row, the list it was given last and that list's shared text (nullptr for none),
    // so that a rebuild that gives a row the same list again does not look it up.
    std::vector<std::pair<uint64_t, const QString*>> row_lists;

    // The marks each contact leaves, grouped by the row they fall on and in contact order
    // within a row: a rebuild then goes through the rows one after the other instead of
    // jumping between them. Rows 1..marked_rows; row m's marks are row_marks[row_first[m] ..
    // row_first[m + 1]). Made from contacts by the first rebuild.
    struct RowMark {
        int32_t contact = 0;
        int8_t slot = 0;
        bool confirmed = false;
        int8_t mode = no_mode;
    };
    std::vector<RowMark> row_marks;
    std::vector<int32_t> row_first;
    int32_t marked_rows = -1; // -1 while row_marks is not made
    // Room for whether each contact passes the date condition, kept for the next rebuild.
    std::vector<uint8_t> counting;
};

// CodeClass of a city code without its blanks: 1 city (4 characters), 2 county (5), 3 ward (6,
// last a digit), 4 town or village (6, last a letter A..Z in either case), 0 anything else. The
// class is also the kind list (市, 郡, 区, 町村) the code is looked up in.
int16_t code_class_of(QStringView code);

// The master index of the first entry in prefecture p's part of kind list g (1..4, as
// code_class_of gives it) whose code equals code without regard to case, as the rebuild's walk
// finds it; 0 when there is none.
int32_t find_master_code(const MasterTable& master, int g, int16_t p, QStringView code);

// Fills targets for contacts 1..qso_count, unless it holds one entry per contact already (as it
// does after the first rebuild of the work table).
void find_contact_targets(const QsoTable& table, int32_t qso_count, const MasterTable& master,
                          ContactTargets& targets);

// Text of the progress window while the table is rebuilt.
QString work_table_progress_text();

// Rebuilds rows 1..city_count of work and city_status_text from contacts 1..qso_count under the
// date condition of conditions, showing the progress window through feedback (the count every
// 100 contacts, pending events run after each contact). Contacts whose code, date or band does
// not count are skipped silently. Marks are only ever set during one rebuild, so a row holds
// the union over every counting contact.
//
// targets is where each contact's code leads. The first rebuild allocates and fills it (when it
// does not hold one entry per contact); later rebuilds read it, since neither the contacts nor
// the master change while the program runs. A caller with other tables passes a new one.
void set_code_data(const QsoTable& table, int32_t qso_count, const MasterTable& master,
                   const SearchConditions& conditions, CityWorkTable& work,
                   OneBased<QString>& city_status_text, ContactTargets& targets,
                   LoadFeedback& feedback);

} // namespace ruskel
