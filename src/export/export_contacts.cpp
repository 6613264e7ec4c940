// SPDX-License-Identifier: MIT
#include "export/export_contacts.h"

#include "export/export_csv.h"
#include "export/export_file.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

// Passes everything written on to the device and counts the records gone by their end marks,
// also when a mark is split between two writes.
class RecordCounter : public QIODevice {
public:
    RecordCounter(QIODevice& out, QByteArray end_mark, std::function<void(int32_t)> counted)
        : m_out(out), m_end_mark(std::move(end_mark)), m_counted(std::move(counted)) {
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        const qint64 written = m_out.write(data, size);
        if (written <= 0)
            return written;
        QByteArray seen = m_carry + QByteArray::fromRawData(data, static_cast<qsizetype>(written));
        int32_t found = 0;
        for (qsizetype at = seen.indexOf(m_end_mark); at >= 0;
             at = seen.indexOf(m_end_mark, at + m_end_mark.size()))
            ++found;
        m_carry = seen.right(m_end_mark.size() - 1);
        if (found > 0 && m_counted) {
            m_records += found;
            m_counted(m_records);
        }
        return written;
    }

private:
    QIODevice& m_out;
    QByteArray m_end_mark;
    std::function<void(int32_t)> m_counted;
    QByteArray m_carry;
    int32_t m_records = 0;
};

QByteArray record_end_mark(const QString& format) {
    if (format == u"csv"_s)
        return QByteArrayLiteral("\r\n");
    if (format == u"adx"_s)
        return QByteArrayLiteral("</RECORD>");
    return QByteArrayLiteral("<EOR>");
}

} // namespace

bool write_export(QIODevice& out, const ExportForm& form, const ExportHeader& header,
                  const ExportContacts& contacts) {
    if (form.format == u"csv"_s)
        return write_csv(out, contacts, form.encoding, form.byte_order_mark);
    if (form.format == u"adx"_s)
        return write_adx(out, header, contacts);
    return write_adi(out, header, contacts, form.encoding);
}

FileWriteResult export_listed_contacts(const AppData& data, const QString& path,
                                       const QString& format,
                                       const std::function<void(int32_t written)>& written,
                                       const std::function<int(WriteStep)>& fail_at) {
    const QStringList data_files{data.settings.paths.dbs_path, data.settings.paths.dbr_path,
                                 data.settings.paths.mas_path};
    // ruskel-query's export with its defaults: UTF-8, no station or operator call.
    ExportForm form;
    form.format = format;
    ExportContacts contacts{data.log.qso_table, data.log.remarks,
                            data.search.call_hits.call_hit_index,
                            data.search.call_hits.call_hit_count};
    contacts.master = &data.cities.master;
    contacts.station = ExportStation{};
    const ExportHeader header{data.settings.version_text,
                              adif_timestamp(QDateTime::currentDateTimeUtc())};
    // The CSV header line ends as a record does.
    const int32_t header_lines = format == u"csv"_s ? 1 : 0;
    const auto count_records = [&](int32_t ends) {
        if (written)
            written(std::clamp(ends - header_lines, 0, contacts.count));
    };
    const auto write_body = [&](QIODevice& out) {
        RecordCounter counter(out, record_end_mark(format), count_records);
        return write_export(counter, form, header, contacts);
    };
    return write_export_file(path, data_files, true, write_body, fail_at);
}

QString export_format_of_name(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"adi"_s || suffix == u"adx"_s || suffix == u"csv"_s)
        return suffix;
    return QString();
}

} // namespace ruskel
