// SPDX-License-Identifier: MIT
#include "query/export_command.h"

#include "callsign/result_lines.h"
#include "callsign/search_call.h"
#include "export/export_contacts.h"
#include "export/export_csv.h"
#include "export/export_file.h"
#include "query/query_commands.h"
#include "query/query_run.h"
#include "text/cp932.h"

#include <QDateTime>
#include <QFile>
#include <cerrno>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

ExportEncoding encoding_of(const QueryOptions& options) {
    return options.encoding == u"cp932"_s ? ExportEncoding::cp932 : ExportEncoding::utf8;
}

ExportForm form_of(const QueryOptions& options) {
    return ExportForm{options.export_format, encoding_of(options), options.byte_order_mark};
}

bool cp932_holds(QStringView text) {
    return is_ascii(text) || from_cp932(to_cp932(text)) == text;
}

// Whether the export can be written in code page 932; when it cannot, the first contact, in
// export order, with a text that code page 932 cannot hold, named by its number in the log and
// its call.
Result<> cp932_check(const QueryOptions& options, const ExportHeader& header,
                     const ExportContacts& contacts) {
    const auto refusal = [](int32_t k, QStringView call, QStringView field, QStringView text) {
        return Failure{
            0, u"contact "_s + QString::number(k) + u" ("_s + call.toString() + u"): its "_s +
                   field.toString() + u" text \""_s + text.toString() +
                   u"\" cannot be written in code page 932; nothing was written (--encoding "
                   u"utf-8 writes it)"_s};
    };
    if (!cp932_holds(header.program_version))
        return Failure{0, u"the program version cannot be written in code page 932"_s};
    const bool csv = options.export_format == u"csv"_s;
    const QStringList columns = csv_columns();
    ExportRecord record(contacts.master, contacts.station);
    for (int32_t j = 1; j <= contacts.count; ++j) {
        const int32_t k = contacts.index[j];
        const DecodedQso qso = decoded(contacts.table[k]);
        const QString call = export_text(qso.call.view());
        if (csv) {
            const auto texts = detail_texts(contacts.table[k], contacts.qth(k),
                                            contacts.remarks1(k), contacts.remarks2(k));
            for (size_t i = 0; i < texts.size(); ++i)
                if (const QString text = export_text(texts[i]); !cp932_holds(text))
                    return refusal(k, call, columns[static_cast<qsizetype>(i)], text);
            continue;
        }
        record.fill(contacts.table[k], contacts.qth(k), contacts.remarks1(k), contacts.remarks2(k));
        for (const ExportField& field : record.fields())
            if (!cp932_holds(field.value))
                return refusal(k, call, field.name, field.value);
    }
    return {};
}

// Whether the whole export went out; the system's cause when it did not.
Result<> write_to_standard_output(FILE* stream, const std::function<bool(QIODevice&)>& write_body) {
    QFile out;
    if (!out.open(stream, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        return Failure{0, out.errorString()};
    errno = 0;
    if (write_body(out) && out.flush() && std::fflush(stream) == 0)
        return {};
    return Failure{0, system_error_text(errno)};
}

// No keyword and no condition: the whole log, as the README promises.
bool takes_every_contact(const QueryOptions& options) {
    return options.arguments.isEmpty() && !options.saved_conditions &&
           !options.sets_contact_conditions();
}

} // namespace

int run_export(AppData& data, const QueryOptions& options, const QueryOutput& output) {
    const QStringList data_files{data.settings.paths.dbs_path, data.settings.paths.dbr_path,
                                 data.settings.paths.mas_path};
    if (!options.output_path.isEmpty()) {
        const Result<> writable =
            check_export_target(options.output_path, data_files, options.force);
        if (!writable.ok()) {
            output.error(u"ruskel-query: "_s + writable.message());
            return query_exit::write_failed;
        }
    }

    OneBased<int32_t> every_contact;
    const bool whole_log = takes_every_contact(options);
    if (whole_log) {
        // Every contact, also beyond the hit list's capacity and whatever its fields hold.
        every_contact.allocate(data.log.contact_count());
        for (int32_t k = 1; k <= data.log.contact_count(); ++k)
            every_contact[k] = k;
    } else if (!run_contact_search(
                   data, options.arguments.isEmpty() ? u"*"_s : options.arguments.at(0), output)) {
        output.error(
            keyword_too_long_line(searched_field_width(data.search.conditions.call_search_item)));
    }
    ExportContacts contacts{data.log.qso_table, data.log.remarks,
                            whole_log ? every_contact : data.search.call_hits.call_hit_index,
                            whole_log ? data.log.contact_count()
                                      : data.search.call_hits.call_hit_count};
    contacts.master = &data.cities.master;
    contacts.station = ExportStation{options.station_call, options.operator_call};
    contacts.call_not_ascii = [&output](int32_t k, QStringView call) {
        output.error(u"ruskel-query: contact "_s + QString::number(k) + u": the call \""_s +
                     call.toString() +
                     u"\" is not ASCII even narrowed; it is written to APP_RUSKEL_CALL, the "
                     u"record has no CALL"_s);
    };
    const ExportHeader header{data.settings.version_text,
                              adif_timestamp(QDateTime::currentDateTimeUtc())};
    if (encoding_of(options) == ExportEncoding::cp932) {
        const Result<> fits = cp932_check(options, header, contacts);
        if (!fits.ok()) {
            output.error(u"ruskel-query: "_s + fits.message());
            return query_exit::write_failed;
        }
    }
    const auto write_body = [&](QIODevice& out) {
        return write_export(out, form_of(options), header, contacts);
    };

    if (options.output_path.isEmpty()) {
        const Result<> written = write_to_standard_output(output.out, write_body);
        if (!written.ok()) {
            output.error(u"ruskel-query: the export could not be written to standard output ("_s +
                         written.message() + u')');
            return query_exit::write_failed;
        }
    } else {
        const FileWriteResult written =
            write_export_file(options.output_path, data_files, options.force, write_body);
        if (!written.ok()) {
            output.error(u"ruskel-query: "_s + written.message());
            return query_exit::write_failed;
        }
    }
    output.error(u"ruskel-query: exported "_s + QString::number(contacts.count) + u" of "_s +
                 QString::number(data.log.contact_count()) + u" contacts"_s);
    return contacts.count == 0 ? query_exit::nothing_found : query_exit::found;
}

} // namespace ruskel
