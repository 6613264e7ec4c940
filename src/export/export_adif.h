// SPDX-License-Identifier: MIT
#pragma once
// ADIF export of contacts in the two ADIF file forms: ADI (tagged text, one record a line) and
// ADX (XML, UTF-8, with the _INTL fields for Japanese text).

#include "export/export_fields.h"
#include "export/export_sink.h"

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

// The length an ADI data specifier gives a value: the number of bytes it takes in the file's
// encoding (UTF-8 unless told), which is what the readers users import into count. For ASCII
// text that is also its number of characters.
qsizetype adi_length(QStringView value, ExportEncoding encoding = ExportEncoding::utf8);

// Writes the whole export to out; false when a write fails. In code page 932 every text must
// fit it (see first_text_outside_cp932).
[[nodiscard]] bool write_adi(QIODevice& out, const ExportHeader& header,
                             const ExportContacts& contacts,
                             ExportEncoding encoding = ExportEncoding::utf8);
[[nodiscard]] bool write_adx(QIODevice& out, const ExportHeader& header,
                             const ExportContacts& contacts);

} // namespace ruskel
