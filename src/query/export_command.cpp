// SPDX-License-Identifier: MIT
#include "query/export_command.h"

#include "callsign/result_lines.h"
#include "callsign/search_call.h"
#include "query/export_adif.h"
#include "query/export_csv.h"
#include "query/export_file.h"
#include "query/query_commands.h"
#include "query/query_run.h"

#include <QDateTime>
#include <QFile>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

bool write_export(QIODevice& out, const QString& format, const ExportHeader& header,
                  const ExportContacts& contacts) {
    if (format == u"csv"_s)
        return write_csv(out, contacts);
    if (format == u"adx"_s)
        return write_adx(out, header, contacts);
    return write_adi(out, header, contacts);
}

bool write_to_standard_output(FILE* stream, const std::function<bool(QIODevice&)>& write_body) {
    QFile out;
    if (!out.open(stream, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        return false;
    return write_body(out) && out.flush();
}

} // namespace

int run_export(AppData& data, const QueryOptions& options, const QueryOutput& output) {
    const QStringList data_files{data.paths.dbs_path, data.paths.dbr_path, data.paths.mas_path};
    if (!options.output_path.isEmpty()) {
        const QString refused = export_file_refusal(options.output_path, data_files, options.force);
        if (!refused.isEmpty()) {
            output.error(u"ruskel-query: "_s + refused);
            return query_exit::write_failed;
        }
    }

    if (!run_contact_search(data, options.arguments.isEmpty() ? u"*"_s : options.arguments.at(0),
                            output))
        output.error(keyword_too_long_line(searched_field_width(data.conditions.call_search_item)));
    const ExportContacts contacts{data.qso_table, data.remarks, data.call_hits.call_hit_index,
                                  data.call_hits.call_hit_count};
    const ExportHeader header{data.version_text, adif_timestamp(QDateTime::currentDateTimeUtc())};
    const auto write_body = [&](QIODevice& out) {
        return write_export(out, options.export_format, header, contacts);
    };

    if (options.output_path.isEmpty()) {
        if (!write_to_standard_output(output.out, write_body)) {
            output.error(u"ruskel-query: the export could not be written"_s);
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
    return contacts.count == 0 ? query_exit::nothing_found : query_exit::found;
}

} // namespace ruskel
