// SPDX-License-Identifier: MIT
// read_dbs: HAMLOG.DBS into the contact table and the list of modes.

#include "hamlog/load_support.h"
#include "hamlog/loaders.h"
#include "text/cp932.h"
#include "text/keyword.h"
#include "text/line_break.h"
#include "text/text_fit.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <unordered_set>
#include <vector>

using namespace Qt::StringLiterals;

namespace ruskel {

namespace {

using load_support::byte_at;

constexpr int header_length = 449;
constexpr int record_length = 58;

Failure no_records_message() {
    return {10, u"HAMLOG.DBSのﾃﾞｰﾀ数が0個です。(010)"_s};
}

Failure bad_length_message() {
    return {11, u"HAMLOG.DBSのﾃﾞｰﾀﾌｫｰﾏｯﾄがﾃﾞｰﾀ長と矛盾しています。(011)"_s};
}

Failure too_many_message(int32_t qso_capacity) {
    return {12, u"HAMLOG.DBSのﾃﾞｰﾀ数が最大処理個数["_s + decimal(qso_capacity) +
                    u"]を超えています。(012)"_s};
}

Failure read_failure_message(const QString& dbs_path) {
    return {13, u"HAMLOG.DBSﾌｧｲﾙ ["_s + dbs_path + u"]"_s + crlf() +
                    u"の読込に失敗しました。(013)"_s + crlf() + crlf() +
                    load_support::read_failure_tail()};
}

QString mode_limit_message(const QString& m) {
    return u"Modeの種類が最大["_s + decimal(ModeList::capacity) + u"]を超えています。(151)"_s +
           crlf() + u"このモード["_s + m + u"]以降はリストに自動登録しません。"_s + crlf();
}

// The text field of record bytes First..Last with its leading blanks cut, after a "/" when
// with_slash is set and the field is not empty (the portable suffix). The bytes are kept as
// they stand; trailing blanks need no cutting, since the field is padded with blanks anyway.
template <int First, int Last, bool with_slash = false, typename Field>
void set_field(Field& out, const char* record) {
    constexpr int width = Last - First + 1;
    constexpr int start = with_slash ? 1 : 0;
    static_assert(start + width <= Field::width);
    const char* bytes = record + First;
    if (bytes[0] != ' ') {
        // The usual field, from its first byte on: copied whole, trailing blanks and all, in
        // one move of a known size.
        out.write_in_place([bytes](char* field) -> qsizetype {
            if (with_slash)
                field[0] = '/';
            std::memcpy(field + start, bytes, width);
            return start + width;
        });
        return;
    }
    int length = width;
    while (length > 0 && bytes[0] == ' ') {
        ++bytes;
        --length;
    }
    out.write_in_place([bytes, length](char* field) -> qsizetype {
        if (length == 0)
            return 0;
        if (with_slash)
            field[0] = '/';
        std::copy_n(bytes, length, field + start);
        return start + length;
    });
}

void set_mark(ByteChars<1>& mark, const char* record, int offset) {
    mark.write_in_place([record, offset](char* bytes) -> qsizetype {
        bytes[0] = record[offset];
        return 1;
    });
}

// Fills one row from its 58 record bytes; false when a value cannot be converted.
bool decode_record(const char* r, QsoRecord& q) {
    set_field<1, 7>(q.call, r);
    set_field<8, 10, true>(q.portable, r);
    set_field<11, 16>(q.code, r);
    set_field<17, 22>(q.grid_locator, r);

    const uint32_t freq_flags = byte_at(r, 26);
    if (freq_flags & 0x80u) {
        const uint32_t value = byte_at(r, 23) | byte_at(r, 24) << 8 | byte_at(r, 25) << 16;
        const uint32_t digits = freq_flags & 7u; // 7 cannot be placed
        if (digits > 6)
            return false;
        q.freq.set_packed(value, digits);
    } else {
        set_field<23, 26>(q.freq, r);
    }

    set_field<27, 29>(q.mode, r);
    set_field<30, 41>(q.name, r);
    set_mark(q.qsl_via, r, 42);
    set_mark(q.qsl_sent, r, 43);
    set_mark(q.qsl_rcvd, r, 44);

    uint32_t year = byte_at(r, 45);
    if (year > 99) {
        if (year < 128)
            return false;
        year -= 128;
    }
    const auto byte = [r](int offset) { return static_cast<uint8_t>(r[offset]); };
    q.date.set(static_cast<uint8_t>(year), byte(46), byte(47));
    q.time.set(byte(48), byte(49));
    q.his_rst.set(byte(50), byte(51));
    q.my_rst.set(byte(52), byte(53));

    const uint32_t dbr_pos =
        byte_at(r, 54) | byte_at(r, 55) << 8 | byte_at(r, 56) << 16 | byte_at(r, 57) << 24;
    if (dbr_pos > 0x7FFFFFFFu)
        return false;
    q.dbr_pos = static_cast<int32_t>(dbr_pos);
    return true;
}

// A mode's three bytes as one number, to recognise a spelling met before; 0 for a blank mode.
uint64_t mode_key(const Cp932Field<3>& mode) {
    const QByteArrayView b = mode.bytes();
    const uint64_t key = static_cast<unsigned char>(b[0]) | static_cast<unsigned char>(b[1]) << 8 |
                         static_cast<unsigned char>(b[2]) << 16;
    constexpr uint64_t blanks = 0x202020;
    return key == blanks ? 0 : key;
}

// The rows whose mode spelling no row before them had, in file order: the only rows that can
// add a mode to the list. Gathered while the rows are read, so that the table is not walked a
// second time.
class ModeSpellings {
public:
    void see(const QsoRecord& q, int32_t k) {
        // A spelling met before was either registered or matched an entry then.
        const uint64_t key = mode_key(q.mode);
        if (key == 0 || std::find(m_recent.begin(), m_recent.end(), key) != m_recent.end())
            return;
        // A log uses few spellings, so the last ones met answer most rows before the set is
        // asked.
        m_recent[m_next_recent++ % m_recent.size()] = key;
        if (m_seen.insert(key).second)
            m_first_rows.push_back(k);
    }
    const std::vector<int32_t>& first_rows() const { return m_first_rows; }

private:
    std::unordered_set<uint64_t> m_seen;
    std::array<uint64_t, 8> m_recent{};
    size_t m_next_recent = 0;
    std::vector<int32_t> m_first_rows;
};

// The distinct modes in order of first occurrence, compared without regard to letter case;
// the 100th is the last one registered, and the notice says so.
void collect_modes(const QsoTable& table, const ModeSpellings& spellings, ModeList& modes,
                   LoadFeedback& feedback) {
    modes.mode_list.allocate(ModeList::capacity);
    modes.mode_count = 0;
    for (const int32_t k : spellings.first_rows()) {
        const FixedText<3> text = table[k].mode.decoded();
        const QStringView m = text.trimmed();
        if (m.isEmpty())
            continue;
        bool known = false;
        for (int16_t i = 1; i <= modes.mode_count && !known; ++i)
            known = equals_ignoring_case(m, modes.mode_list[i]);
        if (known)
            continue;
        ++modes.mode_count;
        modes.mode_list[modes.mode_count] = m.toString();
        if (modes.mode_count == ModeList::capacity) {
            feedback.notice(mode_limit_message(m.toString()));
            return;
        }
    }
}

// The whole load. The counts and the capacity are checked from the file's length before a record
// is read, and the records are read in chunks, so memory holds the table and one chunk.
Result<> read_qso_file(const QString& dbs_path, int32_t qso_capacity, QsoTable& table,
                       ModeList& modes, LoadFeedback& feedback) {
    const load_support::DataFile file(dbs_path);
    if (!file.is_open())
        return read_failure_message(dbs_path);

    const qint64 body = file.size() - (header_length + 1);
    const qint64 n = body / record_length;
    if (n < 1)
        return no_records_message();
    if (body % record_length != 0)
        return bad_length_message();
    if (n > qso_capacity)
        return too_many_message(qso_capacity);
    const auto count = static_cast<int32_t>(n);

    feedback.progress_open(dbs_path + crlf() + load_support::loading_text(), u"0"_s,
                           u" /  "_s + decimal(count));
    feedback.yield();

    load_support::ChunkedReader reader(file);
    ModeSpellings spellings;
    const bool all_read = table.allocate_filled(count, [&](int32_t k, QsoRecord& row) {
        const char* record = reader.bytes_at(
            header_length + static_cast<qint64>(record_length) * (k - 1), record_length);
        if (record == nullptr || !decode_record(record, row))
            return false;
        spellings.see(row, k);
        if (k % 100 == 0)
            feedback.progress_count(decimal(k));
        feedback.yield();
        return true;
    });
    if (!all_read) {
        table.release(); // a part of the log is no log: nothing counts as loaded
        return read_failure_message(dbs_path);
    }
    feedback.progress_count(decimal(count));
    feedback.yield();

    collect_modes(table, spellings, modes, feedback);
    feedback.progress_close();
    return {};
}

} // namespace

Result<> read_dbs(const QString& dbs_path, int32_t qso_capacity, QsoTable& table, ModeList& modes,
                  LoadFeedback& feedback) {
    try {
        return read_qso_file(dbs_path, qso_capacity, table, modes, feedback);
    } catch (const std::bad_alloc&) {
        return load_support::out_of_memory_message(u"HAMLOG.DBSﾌｧｲﾙ ["_s, dbs_path, 14);
    }
}

} // namespace ruskel
