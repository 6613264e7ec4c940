// SPDX-License-Identifier: MIT
#pragma once
// Exporting contacts in one of the three file forms, as the callsign window's 書き出し and
// ruskel-query export both do: the choice of writer, and the window's export of its hit list.

#include "app/app_data.h"
#include "app/file_writer.h"
#include "export/export_adif.h"
#include "export/export_sink.h"

#include <QIODevice>
#include <QString>
#include <cstdint>
#include <functional>

namespace ruskel {

// Which file an export writes: its format (adi, adx or csv), the text encoding (ADI and CSV)
// and, for a UTF-8 CSV file, whether it starts with a byte order mark.
struct ExportForm {
    QString format = QStringLiteral("adi");
    ExportEncoding encoding = ExportEncoding::utf8;
    bool byte_order_mark = false;
};

// Writes the whole export in form to out; false when a write fails.
[[nodiscard]] bool write_export(QIODevice& out, const ExportForm& form, const ExportHeader& header,
                                const ExportContacts& contacts);

// The callsign window's 書き出し: the contacts of the callsign hit list, in list order, written to
// path as format (adi, adx or csv) by the same writers and through the same file writer as
// ruskel-query; an existing file is replaced (the save dialog has asked). written(n) is told how
// many contacts are in the file so far as it fills. fail_at: tests only.
[[nodiscard]] FileWriteResult
export_listed_contacts(const AppData& data, const QString& path, const QString& format,
                       const std::function<void(int32_t written)>& written,
                       const std::function<int(WriteStep)>& fail_at = {});

// The export format a file name's suffix names (adi, adx or csv, in any letter case); empty for
// another suffix.
QString export_format_of_name(const QString& path);

} // namespace ruskel
