// SPDX-License-Identifier: MIT
// read_dbr: the QTH and the two remarks lines of every contact from HAMLOG.DBR.

#include "hamlog/load_support.h"
#include "hamlog/loaders.h"
#include "text/cp932.h"
#include "text/line_break.h"
#include "text/text_fit.h"

#include <optional>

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

// The three texts of one entry, or the failure message.
struct Entry {
    QString qth;
    QString remarks1;
    QString remarks2;
    QString failure;
};

// Reads the entry at position pos of the file image. Every byte must lie inside the file: an
// entry that runs past the end is a damaged file, reported like a read failure.
Entry read_entry(const QByteArray& file, qint64 pos, const QString& dbr_path) {
    Entry entry;
    if (pos < 0 || pos + 3 > file.size()) {
        entry.failure = read_failure_message(dbr_path);
        return entry;
    }
    const char* p = file.constData() + pos;
    const int lengths[3] = {static_cast<int>(byte_at(p, 0)), static_cast<int>(byte_at(p, 1)),
                            static_cast<int>(byte_at(p, 2))};
    const int limits[3] = {qth_limit, remarks_limit, remarks_limit};
    QString (*const length_messages[3])(int) = {qth_length_message, remarks1_length_message,
                                                remarks2_length_message};
    QString* texts[3] = {&entry.qth, &entry.remarks1, &entry.remarks2};

    qint64 start = pos + 3;
    for (int t = 0; t < 3; ++t) {
        if (lengths[t] > limits[t]) {
            entry.failure = length_messages[t](lengths[t]);
            return entry;
        }
        if (lengths[t] > 0) {
            if (start + lengths[t] > file.size()) {
                entry.failure = read_failure_message(dbr_path);
                return entry;
            }
            *texts[t] = from_cp932(QByteArrayView(file.constData() + start, lengths[t]));
        }
        start += lengths[t];
    }
    return entry;
}

void ensure_rows(OneBased<QString>& column, int32_t count) {
    if (column.size() < count)
        column.allocate(count);
}

} // namespace

LoadResult read_dbr(const QString& dbr_path, const QsoTable& table, QsoRemarks& remarks,
                    LoadFeedback& feedback) {
    const std::optional<QByteArray> file = load_support::read_whole_file(dbr_path);
    if (!file)
        return {read_failure_message(dbr_path)};

    const int32_t count = table.size();
    ensure_rows(remarks.qso_qth, count);
    ensure_rows(remarks.qso_remarks1, count);
    ensure_rows(remarks.qso_remarks2, count);

    feedback.progress_open(dbr_path + crlf() + load_support::loading_text(), u"0"_s,
                           u" /  "_s + decimal(count));
    feedback.yield();

    // Contacts are counted with 32-bit numbers, so a log beyond 32767 contacts loads as well.
    for (int32_t k = 1; k <= count; ++k) {
        const int32_t pos = table[k].dbr_pos;
        if (pos == 0)
            continue;
        Entry entry = read_entry(*file, pos, dbr_path);
        if (!entry.failure.isEmpty()) {
            feedback.progress_abort();
            return {entry.failure};
        }
        remarks.qso_qth[k] = std::move(entry.qth);
        remarks.qso_remarks1[k] = std::move(entry.remarks1);
        remarks.qso_remarks2[k] = std::move(entry.remarks2);
        if (k % 100 == 0)
            feedback.progress_count(decimal(k));
        feedback.yield();
    }
    feedback.progress_count(decimal(count));
    feedback.yield();
    feedback.progress_close();
    return {};
}

} // namespace ruskel
