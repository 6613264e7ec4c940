// SPDX-License-Identifier: MIT
#include "query/export_csv.h"

#include "callsign/result_lines.h"
#include "query/export_sink.h"

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

// The UTC date and time in the same readable form as the logged ones.
QString readable_date(const UtcDateTime& utc) {
    if (!utc.valid())
        return {};
    return utc.date.left(4) + u'-' + utc.date.mid(4, 2) + u'-' + utc.date.mid(6, 2);
}

QString readable_time(const UtcDateTime& utc) {
    if (!utc.valid())
        return {};
    return utc.time.left(2) + u':' + utc.time.mid(2, 2);
}

void append_row(QString& row, const QStringList& fields) {
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            row += u',';
        row += csv_field(fields[i]);
    }
    row += u"\r\n"_s;
}

} // namespace

QStringList csv_columns() {
    // The detail window's headings; its one "R E M A R K S" heading stands over two lines.
    return {u"CALLSIGN"_s, u"DATE"_s,     u"TIME"_s, u"HIS"_s,      u"MY"_s,       u"FREQ"_s,
            u"MODE"_s,     u"CODE"_s,     u"G.L."_s, u"HIS NAME"_s, u"QTH"_s,      u"Via"_s,
            u"REMARKS1"_s, u"REMARKS2"_s, u"SEND"_s, u"RCV"_s,      u"UTC DATE"_s, u"UTC TIME"_s};
}

QString csv_field(const QString& text) {
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\r') &&
        !text.contains(u'\n'))
        return text;
    QString quoted = text;
    quoted.replace(u"\""_s, u"\"\""_s);
    return u'"' + quoted + u'"';
}

bool write_csv(QIODevice& out, const ExportContacts& contacts) {
    ExportSink sink(out);
    QString row;
    append_row(row, csv_columns());
    sink.append(row);
    QStringList fields;
    for (int32_t j = 1; j <= contacts.count; ++j) {
        const int32_t k = contacts.index[j];
        const QsoRecord& qso = contacts.table[k];
        fields.clear();
        for (const QString& text :
             detail_texts(qso, contacts.qth(k), contacts.remarks1(k), contacts.remarks2(k)))
            fields.append(export_text(text));
        const UtcDateTime utc = utc_date_time(qso.date.view(), qso.time.view());
        fields.append(readable_date(utc));
        fields.append(readable_time(utc));
        row.clear();
        append_row(row, fields);
        sink.append(row);
    }
    return sink.flush();
}

} // namespace ruskel
