// SPDX-License-Identifier: MIT
#include "query/export_adif.h"

#include "query/export_sink.h"

#include <QTimeZone>
#include <QXmlStreamWriter>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

// The tag of the program's application-defined fields: APP_ and its ADIF program id.
constexpr QStringView app_prefix = u"APP_RUSKEL_";

// <NAME:length>value and a blank. An ASCII field, nearly every one, is written in one go.
void write_adi_field(ExportSink& sink, QStringView name, QStringView value, QStringView prefix = {},
                     bool ascii = true) {
    const qsizetype length = ascii ? value.size() : sink.length(value);
    if (!ascii) {
        sink.character('<');
        sink.ascii(prefix);
        sink.ascii(name);
        sink.character(':');
        sink.number(length);
        sink.character('>');
        sink.text(value);
        sink.character(' ');
        return;
    }
    char* out = sink.reserve(static_cast<size_t>(prefix.size() + name.size() + value.size()) + 24);
    *out++ = '<';
    out = ExportSink::put_ascii(out, prefix);
    out = ExportSink::put_ascii(out, name);
    *out++ = ':';
    out = ExportSink::put_number(out, length);
    *out++ = '>';
    out = ExportSink::put_ascii(out, value);
    *out++ = ' ';
    sink.commit(out);
}

void write_adi_header(ExportSink& sink, const ExportHeader& header) {
    sink.text(u"ADIF export of Ruskel Browser\n");
    write_adi_field(sink, u"ADIF_VER", adif_version);
    write_adi_field(sink, u"PROGRAMID", adif_program_id);
    write_adi_field(sink, u"PROGRAMVERSION", header.program_version, {},
                    is_ascii(header.program_version));
    write_adi_field(sink, u"CREATED_TIMESTAMP", header.created_timestamp);
    sink.text(u"<EOH>\n");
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
    const bool ascii = field.ascii;
    if (field.app) {
        xml.writeStartElement(u"APP"_s);
        xml.writeAttribute(u"PROGRAMID"_s, adif_program_id.toString());
        xml.writeAttribute(u"FIELDNAME"_s, field.name.toString());
        xml.writeAttribute(u"TYPE"_s, ascii ? u"S"_s : u"I"_s);
        xml.writeCharacters(field.value.toString());
        xml.writeEndElement();
        return;
    }
    const QString name =
        field.intl && !ascii ? field.name.toString() + u"_INTL"_s : field.name.toString();
    xml.writeTextElement(name, field.value.toString());
}

} // namespace

QString adif_timestamp(const QDateTime& moment) {
    return moment.toTimeZone(QTimeZone::utc()).toString(u"yyyyMMdd HHmmss"_s);
}

qsizetype adi_length(QStringView value, ExportEncoding encoding) {
    return encoding == ExportEncoding::utf8 ? utf8_length(value) : cp932_width(value);
}

bool write_adi(QIODevice& out, const ExportHeader& header, const ExportContacts& contacts,
               ExportEncoding encoding) {
    ExportSink sink(out, encoding);
    write_adi_header(sink, header);
    ExportRecord record(contacts.master, contacts.station);
    for (int32_t j = 1; j <= contacts.count; ++j) {
        const int32_t k = contacts.index[j];
        fill_record(record, contacts, k);
        for (const ExportField& field : record.fields())
            write_adi_field(sink, field.name, field.value, field.app ? app_prefix : QStringView(),
                            field.ascii);
        sink.ascii(u"<EOR>\n");
        sink.end_record();
    }
    return sink.flush();
}

bool write_adx(QIODevice& out, const ExportHeader& header, const ExportContacts& contacts) {
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeStartElement(u"ADX"_s);
    write_adx_header(xml, header);
    xml.writeStartElement(u"RECORDS"_s);
    ExportRecord record(contacts.master, contacts.station);
    for (int32_t j = 1; j <= contacts.count && !xml.hasError(); ++j) {
        const int32_t k = contacts.index[j];
        fill_record(record, contacts, k);
        xml.writeStartElement(u"RECORD"_s);
        for (const ExportField& field : record.fields())
            write_adx_field(xml, field);
        xml.writeEndElement();
    }
    xml.writeEndElement(); // RECORDS
    xml.writeEndElement(); // ADX
    xml.writeEndDocument();
    return !xml.hasError();
}

} // namespace ruskel
