// SPDX-License-Identifier: MIT
// read_mas: the master list of city, county, ward, town and village codes from HAMLOG.MAS or
// HAMLOG.MST into the master columns and the six kind lists.

#include "hamlog/load_support.h"
#include "hamlog/loaders.h"
#include "hamlog/prefectures.h"
#include "text/cp932.h"
#include "text/keyword.h"
#include "text/line_break.h"
#include "text/text_fit.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

using namespace Qt::StringLiterals;

namespace ruskel {

namespace {

using load_support::byte_at;

Failure no_records_message() {
    return {20, u"HAMLOG.MASのﾃﾞｰﾀ数が0個です。(020)"_s};
}

Failure bad_length_message() {
    return {21, u"HAMLOG.MASのﾃﾞｰﾀﾌｫｰﾏｯﾄがﾃﾞｰﾀ長と矛盾しています。(021)"_s};
}

Failure too_many_message(int32_t city_capacity) {
    return {22, u"HAMLOG.MASのﾃﾞｰﾀ数が最大処理個数["_s + decimal(city_capacity) +
                    u"]を超えています。(022)"_s};
}

Failure read_failure_message(const QString& mas_path) {
    return {23, u"HAMLOG.MASﾌｧｲﾙ ["_s + mas_path + u"]"_s + crlf() +
                    u"の読込に失敗しました。(023)"_s + crlf() + crlf() +
                    load_support::read_failure_tail()};
}

QString check_phase_text() {
    return u"のデータチェック中です。"_s;
}

struct Layout {
    int header;
    int record;
};

Layout layout_of(const QString& mas_path) {
    return is_mst_path(mas_path) ? Layout{289, 49} : Layout{257, 43};
}

// The widths of the text fields of a record: the code, the full name, the mark and the reading
// initial. A byte never becomes more than one code unit, so a decoded field is no longer.
constexpr int code_width = 6;
constexpr int longest_field = 26; // the full name
constexpr int mark_width = 2;
constexpr int reading_width = 2;

// The bytes first..last of a record without their leading and trailing half-width blanks, as
// decode cuts them (0x20 is never the trail byte of a two-byte character).
template <int first, int last> QByteArrayView trimmed_field(const char* record) {
    const char* begin = record + first;
    const char* end = record + last + 1;
    while (begin < end && *begin == ' ')
        ++begin;
    // A name is padded with many blanks: eight of them are passed at a time.
    constexpr uint64_t eight_blanks = 0x2020202020202020u;
    uint64_t word = 0;
    while (end - begin >= 8 && (std::memcpy(&word, end - 8, 8), word == eight_blanks))
        end -= 8;
    while (end > begin && end[-1] == ' ')
        --end;
    return QByteArrayView(begin, end - begin);
}

// A field decoded in place; its text is copied straight into the column that keeps it.
class Field {
public:
    // A byte never becomes more than one code unit, so the field fits.
    explicit Field(QByteArrayView bytes)
        : m_size(bytes.isEmpty() ? 0 : from_cp932_into(bytes, m_chars.data())) {}
    QStringView view() const { return QStringView(m_chars.data(), m_size); }
    bool isEmpty() const { return m_size == 0; }
    // The text from position `from` on; empty at the end and past it.
    QStringView view_from(qsizetype from) const {
        return from < m_size ? view().sliced(from) : QStringView();
    }

private:
    std::array<char16_t, longest_field> m_chars;
    qsizetype m_size = 0;
};

// The number formed by the leading decimal digits of the first two bytes of a code that begins
// with a digit. Code page 932 keeps ASCII digits as they are and makes no digit of any other
// byte, so this is the number the decoded code begins with.
int16_t prefecture_of_code(QByteArrayView code) {
    const auto digit = [&code](qsizetype k) { return static_cast<int>(code[k]) - '0'; };
    if (code.size() < 2 || digit(1) < 0 || digit(1) > 9)
        return static_cast<int16_t>(digit(0));
    return static_cast<int16_t>(digit(0) * 10 + digit(1));
}

// The place name without the name of prefecture p; a code that names no prefecture is taken to
// begin with three characters, as most prefecture names have.
QStringView name_without_prefecture(const Field& full, int16_t p) {
    const qsizetype length = prefecture_name(p).size();
    return full.view_from(length == 0 ? 3 : length);
}

// Sets row i of the name column to name followed by suffix, joined on the stack.
void set_name_with_suffix(TextColumn& column, int32_t i, QStringView name, QStringView suffix) {
    std::array<char16_t, longest_field + mark_width> joined;
    const auto end = std::copy_n(name.utf16(), name.size(), joined.begin());
    const auto full_end = std::copy_n(suffix.utf16(), suffix.size(), end);
    column.set(i, QStringView(joined.data(), full_end - joined.begin()));
}

// The kind lists (1..6) an entry of this kind belongs to; 0 ends the list.
std::array<int, 2> lists_of_kind(int16_t kind) {
    switch (kind) {
    case 4:
        return {1, 0};
    case 5:
        return {2, 0};
    case 6:
        return {3, 0};
    case 7:
        return {4, 5};
    case 8:
        return {4, 6};
    default:
        return {0, 0};
    }
}

template <typename Column> void ensure_rows(Column& column, int32_t count) {
    if (column.size() != count)
        column.allocate(count);
}

// Room for the texts of every record the file holds, up to the capacity, at the widest each
// field decodes to; what is left over is given back once the file is read.
void reserve_texts(MasterTable& master, int32_t records) {
    const auto room = [records](int width) { return static_cast<qsizetype>(records) * width; };
    master.city_code.reserve_text(room(code_width));
    master.city_name.reserve_text(room(longest_field));
    master.city_deleted.reserve_text(room(mark_width));
    master.city_reading.reserve_text(room(reading_width));
}

void shrink_texts(MasterTable& master) {
    for (TextColumn* column :
         {&master.city_code, &master.city_name, &master.city_deleted, &master.city_reading})
        column->shrink_text();
}

void prepare_tables(const Capacities& capacities, MasterTable& master) {
    const int32_t rows = capacities.city_capacity;
    ensure_rows(master.city_code, rows);
    ensure_rows(master.city_pref, rows);
    ensure_rows(master.city_name, rows);
    ensure_rows(master.city_deleted, rows);
    ensure_rows(master.city_kind, rows);
    ensure_rows(master.city_reading, rows);
    ensure_rows(master.city_area, rows);
    for (int g = 1; g <= kind_list_count; ++g) {
        ensure_rows(master.kind_list(g), capacities.list_capacity(g));
        master.kind_count(g) = 0;
    }
    master.city_count = 0;
    master.city_raw_count = 0;
}

// Appends master index i to kind list g; false when the list is full.
bool append_to_list(MasterTable& master, int g, int32_t i) {
    const int16_t next = static_cast<int16_t>(master.kind_count(g) + 1);
    if (master.kind_count(g) == std::numeric_limits<int16_t>::max() ||
        next > master.kind_list(g).size() || i > std::numeric_limits<int16_t>::max())
        return false;
    master.kind_count(g) = next;
    master.kind_list(g)[next] = static_cast<int16_t>(i);
    return true;
}

enum class Outcome { skipped, accepted, too_many, damaged };

// Decodes record r into master entry i + 1 when its prefecture is 1..47.
Outcome accept_record(const char* r, const Capacities& capacities, MasterTable& master,
                      int32_t& i) {
    // A code page 932 text begins with a digit exactly when its first byte is one (no lead
    // byte of a two-byte character is a digit), so a record that cannot belong to a prefecture
    // is skipped without being decoded.
    const QByteArrayView code_bytes = trimmed_field<1, 6>(r);
    if (code_bytes.isEmpty() || code_bytes[0] < '0' || code_bytes[0] > '9')
        return Outcome::skipped;
    const int16_t p = prefecture_of_code(code_bytes);
    if (p < 1 || p > prefecture_count)
        return Outcome::skipped;
    ++i;
    if (i > capacities.city_capacity)
        return Outcome::too_many;

    master.city_code.set_decoded(i, code_bytes);
    master.city_pref[i] = p;
    const Field full(trimmed_field<7, 32>(r));
    const Field mark(trimmed_field<33, 34>(r));
    const auto kind = static_cast<int16_t>(static_cast<int>(byte_at(r, 35)) - 48);
    // A mark other than the deletion mark is a suffix of the name and leaves the place not
    // deleted; kind 6 is named in full, without the suffix.
    const bool deletion_mark = mark.isEmpty() || equals_exact(mark.view(), u"＊");
    if (kind == 6)
        master.city_name.set(i, full.view());
    else if (deletion_mark)
        master.city_name.set(i, name_without_prefecture(full, p));
    else
        set_name_with_suffix(master.city_name, i, name_without_prefecture(full, p), mark.view());
    master.city_deleted.set(i, deletion_mark ? mark.view() : QStringView());
    master.city_kind[i] = kind;
    for (int g : lists_of_kind(kind)) {
        if (g != 0 && !append_to_list(master, g, i))
            return Outcome::damaged;
    }

    master.city_reading.set_decoded(i, trimmed_field<36, 37>(r));
    const auto area = static_cast<int16_t>(static_cast<int>(byte_at(r, 38)) - 48);
    if (area < 0 || area > 9)
        return Outcome::damaged;
    master.city_area[i] = area;
    return Outcome::accepted;
}

// For every prefecture, the first and last position of its entries in kind lists 1..4.
void fill_pref_kind_ranges(MasterTable& master) {
    for (int g = 1; g <= 4; ++g) {
        for (int p = 1; p <= prefecture_count; ++p)
            master.pref_kind_range(p, g) = {};
        for (int16_t k = 1; k <= master.kind_count(g); ++k) {
            const int16_t q = master.city_pref[master.kind_list(g)[k]];
            MasterTable::Range& range = master.pref_kind_range(q, g);
            range.last = k;
            if (range.first == 0)
                range.first = k;
        }
    }
}

// Reads records 0..count-1 into the master columns. The first chunk is read before
// make_room gives the columns their room, so that its buffer reuses the memory the reader
// before gave back, whose pages are already in, while the texts, which are written anyway,
// take fresh memory.
template <typename MakeRoom>
Result<> read_records(const load_support::DataFile& file, const QString& mas_path,
                      const Layout& layout, int32_t count, const Capacities& capacities,
                      MasterTable& master, LoadFeedback& feedback, MakeRoom make_room) {
    load_support::ChunkedReader reader(file);
    const auto record_at = [&reader, &layout](int32_t j) {
        return reader.bytes_at(layout.header + static_cast<qint64>(layout.record) * j,
                               layout.record);
    };
    const char* first = record_at(0);
    make_room();
    int32_t accepted = 0;
    int32_t until_count = 100; // the count is shown every 100 records
    for (int32_t j = 0; j < count; ++j) {
        const char* r = j == 0 ? first : record_at(j);
        switch (r == nullptr ? Outcome::damaged : accept_record(r, capacities, master, accepted)) {
        case Outcome::too_many:
            return too_many_message(capacities.city_capacity);
        case Outcome::damaged:
            return read_failure_message(mas_path);
        case Outcome::skipped:
        case Outcome::accepted:
            break;
        }
        if (--until_count == 0) {
            feedback.progress_count(decimal(j + 1));
            until_count = 100;
        }
        feedback.yield();
    }
    master.city_count = accepted;
    return {};
}

// The whole load. The counts are checked from the file's length before a record is read, and
// the records are read in chunks: memory holds the master columns and one chunk, however many
// records of the file are skipped.
Result<> read_master_file(const QString& mas_path, const Capacities& capacities,
                          MasterTable& master, OneBased<QString>& city_status_text,
                          LoadFeedback& feedback) {
    prepare_tables(capacities, master);
    const Layout layout = layout_of(mas_path);
    const load_support::DataFile file(mas_path);
    if (!file.is_open())
        return read_failure_message(mas_path);

    const qint64 body = file.size() - (layout.header + 1);
    const qint64 n = body / layout.record;
    if (n < 1)
        return no_records_message();
    if (body % layout.record != 0)
        return bad_length_message();
    if (n > std::numeric_limits<int32_t>::max())
        return read_failure_message(mas_path);
    const auto count = static_cast<int32_t>(n);
    master.city_raw_count = count;
    master.city_count = count;

    feedback.progress_open(mas_path + crlf() + load_support::loading_text(), u"0"_s,
                           u" /  "_s + decimal(count));
    feedback.yield();
    const int32_t entries = master_entry_rows(count, capacities);
    if (Result<> read = read_records(file, mas_path, layout, count, capacities, master, feedback,
                                     [&master, entries] { reserve_texts(master, entries); });
        !read.ok()) {
        feedback.progress_abort();
        return read;
    }
    // One text per master entry. No more entries than city_capacity are accepted, so a file of
    // many skipped records does not make the column longer than the master columns. Taken once
    // the chunk buffer is given back, the texts reuse its pages, which are already in.
    city_status_text.allocate(entries);
    feedback.progress_count(decimal(count));
    feedback.yield();
    feedback.progress_open(mas_path + crlf() + check_phase_text(), QString(), QString());
    feedback.yield();

    fill_pref_kind_ranges(master);
    feedback.progress_close();
    return {};
}

} // namespace

int32_t master_entry_rows(int32_t records, const Capacities& capacities) {
    return std::max(0, std::min(records, capacities.city_capacity));
}

bool is_mst_path(const QString& path) {
    return path.size() >= 4 && path.right(4).toUpper() == u".MST";
}

Result<> read_mas(const QString& mas_path, const Capacities& capacities, MasterTable& master,
                  OneBased<QString>& city_status_text, LoadFeedback& feedback) {
    try {
        Result<> result =
            read_master_file(mas_path, capacities, master, city_status_text, feedback);
        shrink_texts(master);
        return result;
    } catch (const std::bad_alloc&) {
        feedback.progress_abort();
        return load_support::out_of_memory_message(u"HAMLOG.MASﾌｧｲﾙ ["_s, mas_path, 24);
    }
}

} // namespace ruskel
