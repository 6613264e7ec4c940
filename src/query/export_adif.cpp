// SPDX-License-Identifier: MIT
#include "query/export_adif.h"

#include "query/export_sink.h"

#include <QTimeZone>
#include <QXmlStreamWriter>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

// The tag of the program's application-defined fields: APP_ and its ADIF program id.
constexpr QStringView app_prefix = u"APP_RUSKEL_";

void append_adi_field(QString& line, QStringView name, QStringView value, QStringView prefix = {}) {
    line += u'<';
    line += prefix;
    line += name;
    line += u':';
    line += QString::number(adi_length(value));
    line += u'>';
    line += value;
    line += u' ';
}

QString adi_header(const ExportHeader& header) {
    QString text = u"ADIF export of Ruskel Browser\n"_s;
    append_adi_field(text, u"ADIF_VER", adif_version);
    append_adi_field(text, u"PROGRAMID", adif_program_id);
    append_adi_field(text, u"PROGRAMVERSION", header.program_version);
    append_adi_field(text, u"CREATED_TIMESTAMP", header.created_timestamp);
    text += u"<EOH>\n"_s;
    return text;
}

void write_adx_header(QXmlStreamWriter& xml, const ExportHeader& header) {
    xml.writeStartElement(u"HEADER"_s);
    xml.writeTextElement(u"ADIF_VER"_s, adif_version.toString());
    xml.writeTextElement(u"PROGRAMID"_s, adif_program_id.toString());
    xml.writeTextElement(u"PROGRAMVERSION"_s, header.program_version);
    xml.writeTextElement(u"CREATED_TIMESTAMP"_s, header.created_timestamp);
    xml.writeEndElement();
}

// ADX keeps a field of type String to ASCII: Japanese text goes to the field's _INTL twin, and
// an application-defined field says its type, S (String) or I (IntlString).
void write_adx_field(QXmlStreamWriter& xml, const ExportField& field) {
    const bool ascii = is_ascii(field.value);
    if (field.app) {
        xml.writeStartElement(u"APP"_s);
        xml.writeAttribute(u"PROGRAMID"_s, adif_program_id.toString());
        xml.writeAttribute(u"FIELDNAME"_s, field.name.toString());
        xml.writeAttribute(u"TYPE"_s, ascii ? u"S"_s : u"I"_s);
        xml.writeCharacters(field.value);
        xml.writeEndElement();
        return;
    }
    const QString name =
        field.intl && !ascii ? field.name.toString() + u"_INTL"_s : field.name.toString();
    xml.writeTextElement(name, field.value);
}

} // namespace

QString adif_timestamp(const QDateTime& moment) {
    return moment.toTimeZone(QTimeZone::utc()).toString(u"yyyyMMdd HHmmss"_s);
}

qsizetype adi_length(QStringView value) {
    // Each character beyond the Basic Multilingual Plane is one character in two UTF-16 units.
    const auto low_surrogates =
        std::count_if(value.begin(), value.end(), [](QChar c) { return c.isLowSurrogate(); });
    return value.size() - low_surrogates;
}

bool write_adi(QIODevice& out, const ExportHeader& header, const ExportContacts& contacts) {
    ExportSink writer(out);
    writer.append(adi_header(header));
    std::vector<ExportField> fields;
    QString line;
    for (int32_t j = 1; j <= contacts.count; ++j) {
        const int32_t k = contacts.index[j];
        export_fields(contacts.table[k], contacts.qth(k), contacts.remarks1(k),
                      contacts.remarks2(k), fields);
        line.clear();
        for (const ExportField& field : fields)
            append_adi_field(line, field.name, field.value, field.app ? app_prefix : QStringView());
        line += u"<EOR>\n"_s;
        writer.append(line);
    }
    return writer.flush();
}

bool write_adx(QIODevice& out, const ExportHeader& header, const ExportContacts& contacts) {
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeStartElement(u"ADX"_s);
    write_adx_header(xml, header);
    xml.writeStartElement(u"RECORDS"_s);
    std::vector<ExportField> fields;
    for (int32_t j = 1; j <= contacts.count && !xml.hasError(); ++j) {
        const int32_t k = contacts.index[j];
        export_fields(contacts.table[k], contacts.qth(k), contacts.remarks1(k),
                      contacts.remarks2(k), fields);
        xml.writeStartElement(u"RECORD"_s);
        for (const ExportField& field : fields)
            write_adx_field(xml, field);
        xml.writeEndElement();
    }
    xml.writeEndElement(); // RECORDS
    xml.writeEndElement(); // ADX
    xml.writeEndDocument();
    return !xml.hasError();
}

} // namespace ruskel
