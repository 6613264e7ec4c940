// SPDX-License-Identifier: MIT
#include "export/export_csv.h"

#include "callsign/result_lines.h"
#include "export/export_sink.h"

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

// Both write_field and csv_field decide by this test, so they quote the same texts; an empty text
// gets no quotes.
bool needs_quotes(QStringView text) {
    for (QChar c : text)
        if (c == u',' || c == u'"' || c == u'\r' || c == u'\n')
            return true;
    return false;
}

// Streams the form csv_field builds, without making a quoted copy.
void write_field(ExportSink& sink, QStringView text, bool first) {
    if (!first)
        sink.character(',');
    if (!needs_quotes(text)) {
        sink.text(text);
        return;
    }
    sink.character('"');
    // Each pass writes the run before the next quote, then that quote doubled: a"b goes out as a,
    // "", b. With no quote left, from becomes size + 1 and the loop ends.
    for (qsizetype from = 0; from < text.size();) {
        qsizetype quote = text.indexOf(u'"', from);
        if (quote < 0)
            quote = text.size();
        sink.text(text.mid(from, quote - from));
        if (quote < text.size())
            sink.ascii(u"\"\"");
        from = quote + 1;
    }
    sink.character('"');
}

void end_row(ExportSink& sink) {
    sink.ascii(u"\r\n");
    sink.end_record();
}

} // namespace

QStringList csv_columns() {
    // The detail window's headings; its one "R E M A R K S" heading stands over two lines.
    return {u"CALLSIGN"_s, u"DATE"_s,     u"TIME"_s, u"HIS"_s,      u"MY"_s,       u"FREQ"_s,
            u"MODE"_s,     u"CODE"_s,     u"G.L."_s, u"HIS NAME"_s, u"QTH"_s,      u"Via"_s,
            u"REMARKS1"_s, u"REMARKS2"_s, u"SEND"_s, u"RCV"_s,      u"UTC DATE"_s, u"UTC TIME"_s};
}

QString csv_field(const QString& text) {
    if (!needs_quotes(text))
        return text;
    QString quoted = text;
    quoted.replace(u"\""_s, u"\"\""_s);
    return u'"' + quoted + u'"';
}

bool write_csv(QIODevice& out, const ExportContacts& contacts, ExportEncoding encoding,
               bool byte_order_mark) {
    ExportSink sink(out, encoding);
    // With code page 932 the flag has no effect.
    if (byte_order_mark && encoding == ExportEncoding::utf8)
        sink.text(u"\uFEFF");
    const QStringList columns = csv_columns();
    for (qsizetype i = 0; i < columns.size(); ++i)
        write_field(sink, columns[i], i == 0);
    end_row(sink);
    QString scratch;
    QString call;
    // The index counts from 1 and sets the row order; k is the contact's place in the table.
    for (int32_t j = 1; j <= contacts.count; ++j) {
        const int32_t k = contacts.index[j];
        const DecodedQso qso = decoded(contacts.table[k]);
        bool first = true;
        for (QStringView text :
             detail_views(qso, contacts.qth(k), contacts.remarks1(k), contacts.remarks2(k), call)) {
            // export_text drops control characters, line breaks included, and may return a view of
            // scratch, so each field is written before the next call reuses it.
            write_field(sink, export_text(text, scratch), first);
            first = false;
        }
        // 08:30J on 1 January gives 23:30 on 31 December of the year before. Both fields are
        // written even without a valid time, keeping the columns aligned.
        const UtcDateTime utc = utc_date_time(qso.date.view(), qso.time.view());
        const ReadableUtc readable(utc);
        write_field(sink, readable.date(), false);
        write_field(sink, readable.time(), false);
        end_row(sink);
    }
    // Failures don't stop the loop; this result alone reports them.
    return sink.flush();
}

} // namespace ruskel
