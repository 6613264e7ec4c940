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

// Reads the entry at position pos into row k of the three columns (QTH, remarks 1 and 2),
// each text decoded straight into its column; returns the failure message, empty when the
// entry is sound. Every byte must lie inside the file: an entry that runs past the end is a
// damaged file, reported like a read failure.
QString read_entry(load_support::ChunkedReader& reader, qint64 pos, const QString& dbr_path,
                   const std::array<TextColumn*, 3>& columns, int32_t k) {
    const char* p = reader.bytes_at(pos, 3);
    if (p == nullptr)
        return read_failure_message(dbr_path);
    const int lengths[3] = {static_cast<int>(byte_at(p, 0)), static_cast<int>(byte_at(p, 1)),
                            static_cast<int>(byte_at(p, 2))};
    const int limits[3] = {qth_limit, remarks_limit, remarks_limit};
    QString (*const length_messages[3])(int) = {qth_length_message, remarks1_length_message,
                                                remarks2_length_message};

    qint64 start = pos + 3;
    for (int t = 0; t < 3; ++t) {
        if (lengths[t] > limits[t])
            return length_messages[t](lengths[t]);
        QByteArrayView text;
        if (lengths[t] > 0) {
            // Valid only until the next read: decoded at once.
            const char* bytes = reader.bytes_at(start, lengths[t]);
            if (bytes == nullptr)
                return read_failure_message(dbr_path);
            text = QByteArrayView(bytes, lengths[t]);
        }
        columns[static_cast<size_t>(t)]->set_decoded(k, text);
        start += lengths[t];
    }
    return QString();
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
    const std::array<TextColumn*, 3> columns{&remarks.qso_qth, &remarks.qso_remarks1,
                                             &remarks.qso_remarks2};
    for (int32_t k = 1; k <= count; ++k) {
        const int32_t pos = table[k].dbr_pos;
        if (pos == 0)
            continue;
        const QString failure = read_entry(reader, pos, dbr_path, columns, k);
        if (!failure.isEmpty()) {
            feedback.progress_abort();
            return {failure};
        }
        if (k % 100 == 0)
            feedback.progress_count(decimal(k));
        feedback.yield();
    }
    for (TextColumn* column : columns)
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
