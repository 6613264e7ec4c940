// SPDX-License-Identifier: MIT
#pragma once
// CSV export of contacts (RFC 4180, CR LF line ends, UTF-8 or code page 932): a header row,
// then one row per contact with the sixteen texts of the detail window and the contact's UTC
// date and time.

#include "export/export_fields.h"
#include "export/export_sink.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

namespace ruskel {

// The header row's column names, in column order.
QStringList csv_columns();

// One field as RFC 4180 writes it: in double quotes, with its quotes doubled, when it holds a
// comma, a double quote or a line break; else as it is.
QString csv_field(const QString& text);

// Writes the whole export to out; false when a write fails. byte_order_mark starts a UTF-8
// file with EF BB BF, which spreadsheet programs take as the sign of UTF-8.
[[nodiscard]] bool write_csv(QIODevice& out, const ExportContacts& contacts,
                             ExportEncoding encoding = ExportEncoding::utf8,
                             bool byte_order_mark = false);

} // namespace ruskel
