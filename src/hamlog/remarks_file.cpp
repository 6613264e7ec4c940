// SPDX-License-Identifier: MIT
// read_dbr: the QTH and the two remarks lines of every contact from HAMLOG.DBR.

#include "hamlog/load_support.h"
#include "hamlog/loaders.h"
#include "text/line_break.h"
#include "text/text_fit.h"

#include <algorithm>
#include <new>

using namespace Qt::StringLiterals;

namespace ruskel {

namespace {

using load_support::byte_at;

constexpr int qth_limit = 28;
constexpr int remarks_limit = 54;

Failure qth_length_message(int length) {
    return {110, u"QTHﾃﾞｰﾀﾊﾞｲﾄ数が28ﾊﾞｲﾄ以下であるべきところ"_s + crlf() + decimal(length) +
                     u"ﾊﾞｲﾄとなっています。(110)"_s + crlf()};
}

Failure remarks1_length_message(int length) {
    return {111, u"REMARKS1ﾃﾞｰﾀﾊﾞｲﾄ数が54ﾊﾞｲﾄ以下であるべきところ"_s + crlf() + decimal(length) +
                     u"ﾊﾞｲﾄとなっています。(111)"_s + crlf()};
}

Failure remarks2_length_message(int length) {
    return {112, u"REMARKS2ﾃﾞｰﾀﾊﾞｲﾄ数が54ﾊﾞｲﾄ以下であるべきところ"_s + crlf() + decimal(length) +
                     u"ﾊﾞｲﾄとなっています。(112)"_s + crlf()};
}

Failure read_failure_message(const QString& dbr_path) {
    return {113, u"HAMLOG.DBRﾌｧｲﾙﾞ ["_s + dbr_path + u"]"_s + crlf() +
                     u"の読込に失敗しました。(113)"_s + crlf() + crlf() +
                     load_support::read_failure_tail()};
}

// What stops the load at an entry.
struct EntryFault {
    enum Kind { none, unreadable, too_long } kind = none;
    int text = 0;   // the text that is too long: QTH, remarks 1, remarks 2
    int length = 0; // its length
};

Failure fault_message(const EntryFault& fault, const QString& dbr_path) {
    if (fault.kind == EntryFault::unreadable)
        return read_failure_message(dbr_path);
    Failure (*const length_messages[3])(int) = {qth_length_message, remarks1_length_message,
                                                remarks2_length_message};
    return length_messages[fault.text](fault.length);
}

// An entry: three length bytes, then the texts one after the other.
constexpr int header_length = 3;
constexpr int longest_entry = header_length + qth_limit + 2 * remarks_limit;

// The first fault of a damaged entry, in the order of its bytes: each length is checked
// before the bytes of its text, which must lie inside the file.
EntryFault first_fault(QByteArrayView entry) {
    if (entry.size() < header_length)
        return {EntryFault::unreadable};
    constexpr int limits[3] = {qth_limit, remarks_limit, remarks_limit};
    qsizetype end = header_length;
    for (int t = 0; t < 3; ++t) {
        const int length = static_cast<int>(byte_at(entry.data(), t));
        if (length > limits[t])
            return {EntryFault::too_long, t, length};
        end += length;
        if (end > entry.size())
            return {EntryFault::unreadable};
    }
    return {};
}

// Sets row k of the column to the text. A column whose rows are all empty still (fresh from
// allocate) keeps an empty text by leaving its row alone, so a column that is empty for most
// contacts, as REMARKS2 often is, writes few of its rows' pages.
void set_text(Cp932Column& column, bool rows_empty, int32_t k, QByteArrayView bytes) {
    if (!bytes.isEmpty() || !rows_empty)
        column.set_bytes(k, bytes);
}

// Checks the entry at position pos and, when remarks is given, reads it into row k of the three
// columns, each text's bytes copied into its column. Every byte must lie inside the file: an
// entry that runs past the end is a damaged file, reported like a read failure. A damaged entry
// sets no text.
EntryFault read_entry(load_support::ChunkedReader& reader, qint64 pos, QsoRemarks* remarks,
                      bool rows_empty, int32_t k) {
    // The whole entry, or as much of the longest one as the file holds after pos.
    const QByteArrayView entry = reader.bytes_from(pos, longest_entry);
    if (entry.size() < header_length) [[unlikely]]
        return {EntryFault::unreadable};
    const char* p = entry.data();
    const qsizetype qth = byte_at(p, 0);
    const qsizetype remarks1 = byte_at(p, 1);
    const qsizetype remarks2 = byte_at(p, 2);
    if (qth > qth_limit || remarks1 > remarks_limit || remarks2 > remarks_limit ||
        header_length + qth + remarks1 + remarks2 > entry.size()) [[unlikely]]
        return first_fault(entry);
    if (remarks == nullptr)
        return {};
    p += header_length;
    set_text(remarks->qso_qth, rows_empty, k, QByteArrayView(p, qth));
    set_text(remarks->qso_remarks1, rows_empty, k, QByteArrayView(p + qth, remarks1));
    set_text(remarks->qso_remarks2, rows_empty, k, QByteArrayView(p + qth + remarks1, remarks2));
    return {};
}

// Rows for every contact, and room for the texts: the texts are the bytes of their entries, so
// the file's length is enough, and so is the longest text times the
// contacts (a file far longer than its entries takes no more); what is left over is given
// back once the file is read. True when the rows were allocated here, and so are all empty.
bool prepare_column(Cp932Column& column, int32_t count, qint64 file_length, int limit) {
    const bool allocated = column.size() < count;
    if (allocated)
        column.allocate(count);
    column.reserve_text(std::min<qint64>(file_length, static_cast<qint64>(count) * limit));
    return allocated;
}

// The whole load, or with remarks null the whole check. Only the entries the contacts point at
// are read, through one chunk of the file at a time, so memory holds the columns and one chunk
// whatever the file's length.
Result<> read_remarks_file(const QString& dbr_path, const QsoTable& table, QsoRemarks* remarks,
                           LoadFeedback& feedback) {
    const load_support::DataFile file(dbr_path);
    if (!file.is_open())
        return read_failure_message(dbr_path);

    const int32_t count = table.size();
    // A column sized before keeps the texts of the rows no entry sets, and an entry's empty
    // text is written into its row.
    bool rows_empty = true;
    if (remarks != nullptr) {
        const bool qth_fresh = prepare_column(remarks->qso_qth, count, file.size(), qth_limit);
        const bool remarks1_fresh =
            prepare_column(remarks->qso_remarks1, count, file.size(), remarks_limit);
        const bool remarks2_fresh =
            prepare_column(remarks->qso_remarks2, count, file.size(), remarks_limit);
        rows_empty = qth_fresh && remarks1_fresh && remarks2_fresh;
    }

    feedback.progress_open(dbr_path + crlf() + load_support::loading_text(), u"0"_s,
                           u" /  "_s + decimal(count));
    feedback.yield();

    // Contacts are counted with 32-bit numbers, so a log beyond 32767 contacts loads as well.
    load_support::ChunkedReader reader(file);
    for (int32_t k = 1; k <= count; ++k) {
        const int32_t pos = table[k].dbr_pos;
        if (pos == 0)
            continue;
        const EntryFault fault = read_entry(reader, pos, remarks, rows_empty, k);
        if (fault.kind != EntryFault::none) [[unlikely]] {
            feedback.progress_abort();
            return fault_message(fault, dbr_path);
        }
        if (k % 100 == 0)
            feedback.progress_count(decimal(k));
        feedback.yield();
    }
    if (remarks != nullptr) {
        for (Cp932Column* column :
             {&remarks->qso_qth, &remarks->qso_remarks1, &remarks->qso_remarks2})
            column->shrink_text();
    }
    feedback.progress_count(decimal(count));
    feedback.yield();
    feedback.progress_close();
    return {};
}

// The load or the check, with memory that runs out reported as the reader's own message.
Result<> read_reporting_memory(const QString& dbr_path, const QsoTable& table, QsoRemarks* remarks,
                               LoadFeedback& feedback) {
    try {
        return read_remarks_file(dbr_path, table, remarks, feedback);
    } catch (const std::bad_alloc&) {
        feedback.progress_abort();
        return load_support::out_of_memory_message(u"HAMLOG.DBRﾌｧｲﾙ ["_s, dbr_path, 114);
    }
}

} // namespace

Result<> read_dbr(const QString& dbr_path, const QsoTable& table, QsoRemarks& remarks,
                  LoadFeedback& feedback) {
    return read_reporting_memory(dbr_path, table, &remarks, feedback);
}

Result<> check_dbr(const QString& dbr_path, const QsoTable& table, LoadFeedback& feedback) {
    return read_reporting_memory(dbr_path, table, nullptr, feedback);
}

} // namespace ruskel
