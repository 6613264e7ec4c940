// SPDX-License-Identifier: MIT
#pragma once
// ADIF export of contacts in the two ADIF file forms: ADI (tagged text, one record a line) and
// ADX (XML, UTF-8, with the _INTL fields for Japanese text).

#include "query/export_fields.h"

#include <QDateTime>
#include <QIODevice>
#include <QString>

namespace ruskel {

struct ExportHeader {
    QString program_version;   // PROGRAMVERSION: the program's version text
    QString created_timestamp; // CREATED_TIMESTAMP: "YYYYMMDD HHMMSS" in UTC
};

// "YYYYMMDD HHMMSS" of a moment, in UTC.
QString adif_timestamp(const QDateTime& moment);

// The length an ADI data specifier gives a value: its number of characters. For ASCII text
// that is its number of bytes; text beyond ASCII is written in UTF-8 and counted by characters
// (code points), as ADIF counts characters.
qsizetype adi_length(QStringView value);

// Writes the whole export to out; false when a write fails.
[[nodiscard]] bool write_adi(QIODevice& out, const ExportHeader& header,
                             const ExportContacts& contacts);
[[nodiscard]] bool write_adx(QIODevice& out, const ExportHeader& header,
                             const ExportContacts& contacts);

} // namespace ruskel
