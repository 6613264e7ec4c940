// SPDX-License-Identifier: MIT
#include "export/export_adif.h"

#include "export/export_sink.h"

#include <QTimeZone>
#include <array>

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

// The form a character takes in XML text: the five markup characters as their entities, CR as
// a reference (a reader would make a bare CR a line feed), and a character XML 1.0 cannot hold
// at all (a control, U+FFFE, U+FFFF) as U+FFFD, so that the export stays readable and whole;
// empty for a character written as it is.
constexpr QStringView xml_form_of(char16_t c) {
    switch (c) {
    case u'&':
        return u"&amp;";
    case u'<':
        return u"&lt;";
    case u'>':
        return u"&gt;";
    case u'"':
        return u"&quot;";
    case u'\'':
        return u"&apos;";
    case u'\r':
        return u"&#13;";
    case u'\t':
    case u'\n':
        return {};
    default:
        break;
    }
    if (c < 0x20 || c == 0xFFFE || c == 0xFFFF)
        return u"\uFFFD";
    return {};
}

// Whether an ASCII character goes into XML text as it is.
constexpr std::array<bool, 128> plain_in_xml = [] {
    std::array<bool, 128> plain{};
    for (size_t c = 0; c < plain.size(); ++c)
        plain[c] = xml_form_of(static_cast<char16_t>(c)).isEmpty();
    return plain;
}();

// The longest form an ASCII character takes in XML text ("&quot;").
constexpr size_t longest_xml_form = 6;

// ASCII text as XML character data straight into room taken with reserve.
char* put_xml_ascii(char* out, QStringView text) {
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (plain_in_xml[c & 0x7F]) {
            *out++ = static_cast<char>(c);
            continue;
        }
        const QStringView form = xml_form_of(c);
        if (form == u"\uFFFD") {
            for (const char b : {'\xEF', '\xBF', '\xBD'})
                *out++ = b;
            continue;
        }
        out = ExportSink::put_ascii(out, form);
    }
    return out;
}

// Text as XML character data. ASCII text, nearly all of an export, is written in one go; in
// other text a run of characters written as they are goes in one piece, and ExportSink makes a
// lone surrogate U+FFFD.
void put_xml_text(ExportSink& sink, QStringView text, bool ascii) {
    if (ascii) {
        sink.commit(
            put_xml_ascii(sink.reserve(static_cast<size_t>(text.size()) * longest_xml_form), text));
        return;
    }
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QStringView form = xml_form_of(text[i].unicode());
        if (form.isEmpty())
            continue;
        sink.text(text.mid(run, i - run));
        sink.text(form);
        run = i + 1;
    }
    sink.text(text.mid(run));
}

// One element of text on a line of its own: indent, <NAME>text</NAME> (suffix after the name).
void put_xml_element(ExportSink& sink, QStringView indent, QStringView name, QStringView value,
                     bool ascii = true, QStringView suffix = {}) {
    const auto tag = static_cast<size_t>(name.size() + suffix.size());
    char* out = sink.reserve(static_cast<size_t>(indent.size()) + 2 * tag + 6);
    out = ExportSink::put_ascii(out, indent);
    *out++ = '<';
    out = ExportSink::put_ascii(out, name);
    out = ExportSink::put_ascii(out, suffix);
    *out++ = '>';
    sink.commit(out);
    put_xml_text(sink, value, ascii);
    out = sink.reserve(2 * tag + 4);
    *out++ = '<';
    *out++ = '/';
    out = ExportSink::put_ascii(out, name);
    out = ExportSink::put_ascii(out, suffix);
    *out++ = '>';
    *out++ = '\n';
    sink.commit(out);
}

void write_adx_header(ExportSink& sink, const ExportHeader& header) {
    sink.ascii(u" <HEADER>\n");
    put_xml_element(sink, u"  ", u"ADIF_VER", adif_version);
    put_xml_element(sink, u"  ", u"PROGRAMID", adif_program_id);
    put_xml_element(sink, u"  ", u"PROGRAMVERSION", header.program_version, false);
    put_xml_element(sink, u"  ", u"CREATED_TIMESTAMP", header.created_timestamp, false);
    sink.ascii(u" </HEADER>\n");
}

// ADX keeps a field of type String to ASCII: Japanese text goes to the field's _INTL twin, and
// an application-defined field says its type, S (String) or I (IntlString).
void write_adx_field(ExportSink& sink, const ExportField& field) {
    const bool ascii = field.ascii;
    if (field.app) {
        sink.ascii(u"   <APP PROGRAMID=\"");
        put_xml_text(sink, adif_program_id, true);
        sink.ascii(u"\" FIELDNAME=\"");
        put_xml_text(sink, field.name, true);
        sink.ascii(ascii ? u"\" TYPE=\"S\">" : u"\" TYPE=\"I\">");
        put_xml_text(sink, field.value, ascii);
        sink.ascii(u"</APP>\n");
        return;
    }
    put_xml_element(sink, u"   ", field.name, field.value, ascii,
                    field.intl && !ascii ? u"_INTL" : u"");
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

// Written as the ADI body is, through one buffer: the layout is that of an XML writer's
// indented output, one element a line.
bool write_adx(QIODevice& out, const ExportHeader& header, const ExportContacts& contacts) {
    ExportSink sink(out); // in UTF-8, as the declaration says
    sink.ascii(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ADX>\n");
    write_adx_header(sink, header);
    sink.ascii(contacts.count > 0 ? u" <RECORDS>\n" : u" <RECORDS/>\n");
    ExportRecord record(contacts.master, contacts.station);
    for (int32_t j = 1; j <= contacts.count; ++j) {
        const int32_t k = contacts.index[j];
        fill_record(record, contacts, k);
        sink.ascii(u"  <RECORD>\n");
        for (const ExportField& field : record.fields())
            write_adx_field(sink, field);
        sink.ascii(u"  </RECORD>\n");
        sink.end_record();
    }
    if (contacts.count > 0)
        sink.ascii(u" </RECORDS>\n");
    sink.ascii(u"</ADX>\n");
    return sink.flush();
}

} // namespace ruskel
