// SPDX-License-Identifier: MIT
// read_dbr: the QTH and the two remarks lines of every contact from HAMLOG.DBR.

#include "hamlog/load_support.h"
#include "hamlog/loaders.h"
#include "text/cp932.h"
#include "text/line_break.h"
#include "text/text_fit.h"

#include <algorithm>
#include <array>
#include <new>

using namespace Qt::StringLiterals;

namespace ruskel {

namespace {

using load_support::byte_at;

constexpr int qth_limit = 28;
constexpr int remarks_limit = 54;

QString qth_length_message(int length) {
    return u"QTHﾃﾞｰﾀﾊﾞｲﾄ数が28ﾊﾞｲﾄ以下であるべきところ"_s + crlf() + decimal(length) +
           u"ﾊﾞｲﾄとなっています。(110)"_s + crlf();
}

QString remarks1_length_message(int length) {
    return u"REMARKS1ﾃﾞｰﾀﾊﾞｲﾄ数が54ﾊﾞｲﾄ以下であるべきところ"_s + crlf() + decimal(length) +
           u"ﾊﾞｲﾄとなっています。(111)"_s + crlf();
}

QString remarks2_length_message(int length) {
    return u"REMARKS2ﾃﾞｰﾀﾊﾞｲﾄ数が54ﾊﾞｲﾄ以下であるべきところ"_s + crlf() + decimal(length) +
           u"ﾊﾞｲﾄとなっています。(112)"_s + crlf();
}

QString read_failure_message(const QString& dbr_path) {
    return u"HAMLOG.DBRﾌｧｲﾙﾞ ["_s + dbr_path + u"]"_s + crlf() + u"の読込に失敗しました。(113)"_s +
           crlf() + crlf() + load_support::read_failure_tail();
}

// The three texts of one entry, decoded in place, or the failure message.
struct Entry {
    std::array<std::array<char16_t, remarks_limit>, 3> chars;
    std::array<qsizetype, 3> lengths{};
    QString failure;

    QStringView text(int t) const {
        return QStringView(chars[static_cast<size_t>(t)].data(), lengths[static_cast<size_t>(t)]);
    }
};

// Reads the entry at position pos. Every byte must lie inside the file: an entry that runs past
// the end is a damaged file, reported like a read failure.
Entry read_entry(load_support::ChunkedReader& reader, qint64 pos, const QString& dbr_path) {
    Entry entry;
    const char* p = reader.bytes_at(pos, 3);
    if (p == nullptr) {
        entry.failure = read_failure_message(dbr_path);
        return entry;
    }
    const int lengths[3] = {static_cast<int>(byte_at(p, 0)), static_cast<int>(byte_at(p, 1)),
                            static_cast<int>(byte_at(p, 2))};
    const int limits[3] = {qth_limit, remarks_limit, remarks_limit};
    QString (*const length_messages[3])(int) = {qth_length_message, remarks1_length_message,
                                                remarks2_length_message};

    qint64 start = pos + 3;
    for (int t = 0; t < 3; ++t) {
        if (lengths[t] > limits[t]) {
            entry.failure = length_messages[t](lengths[t]);
            return entry;
        }
        if (lengths[t] > 0) {
            const char* text = reader.bytes_at(start, lengths[t]);
            if (text == nullptr) {
                entry.failure = read_failure_message(dbr_path);
                return entry;
            }
            entry.lengths[static_cast<size_t>(t)] = from_cp932_into(
                QByteArrayView(text, lengths[t]), entry.chars[static_cast<size_t>(t)].data());
        }
        start += lengths[t];
    }
    return entry;
}

// Rows for every contact, and room for the texts: no text takes more code units than the
// bytes of its entry, so the file's length is enough, and so is the longest text times the
// contacts (a file far longer than its entries takes no more); what is left over is given
// back once the file is read.
void prepare_column(TextColumn& column, int32_t count, qint64 file_length, int limit) {
    if (column.size() < count)
        column.allocate(count);
    column.reserve_text(std::min<qint64>(file_length, static_cast<qint64>(count) * limit));
}

// The whole load. Only the entries the contacts point at are read, through one chunk of the
// file at a time, so memory holds the columns and one chunk whatever the file's length.
LoadResult read_remarks_file(const QString& dbr_path, const QsoTable& table, QsoRemarks& remarks,
                             LoadFeedback& feedback) {
    const load_support::DataFile file(dbr_path);
    if (!file.is_open())
        return {read_failure_message(dbr_path)};

    const int32_t count = table.size();
    prepare_column(remarks.qso_qth, count, file.size(), qth_limit);
    prepare_column(remarks.qso_remarks1, count, file.size(), remarks_limit);
    prepare_column(remarks.qso_remarks2, count, file.size(), remarks_limit);

    feedback.progress_open(dbr_path + crlf() + load_support::loading_text(), u"0"_s,
                           u" /  "_s + decimal(count));
    feedback.yield();

    // Contacts are counted with 32-bit numbers, so a log beyond 32767 contacts loads as well.
    load_support::ChunkedReader reader(file);
    for (int32_t k = 1; k <= count; ++k) {
        const int32_t pos = table[k].dbr_pos;
        if (pos == 0)
            continue;
        Entry entry = read_entry(reader, pos, dbr_path);
        if (!entry.failure.isEmpty()) {
            feedback.progress_abort();
            return {entry.failure};
        }
        remarks.qso_qth.set(k, entry.text(0));
        remarks.qso_remarks1.set(k, entry.text(1));
        remarks.qso_remarks2.set(k, entry.text(2));
        if (k % 100 == 0)
            feedback.progress_count(decimal(k));
        feedback.yield();
    }
    for (TextColumn* column : {&remarks.qso_qth, &remarks.qso_remarks1, &remarks.qso_remarks2})
        column->shrink_text();
    feedback.progress_count(decimal(count));
    feedback.yield();
    feedback.progress_close();
    return {};
}

} // namespace

LoadResult read_dbr(const QString& dbr_path, const QsoTable& table, QsoRemarks& remarks,
                    LoadFeedback& feedback) {
    try {
        return read_remarks_file(dbr_path, table, remarks, feedback);
    } catch (const std::bad_alloc&) {
        feedback.progress_abort();
        return {load_support::out_of_memory_message(u"HAMLOG.DBRﾌｧｲﾙ ["_s, dbr_path, u"(114)"_s)};
    }
}

} // namespace ruskel
