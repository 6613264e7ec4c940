// SPDX-License-Identifier: MIT
#pragma once
// Pieces the three HAMLOG readers share: the file image and the common message lines.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace ruskel::load_support {

// "を読込中です。 暫くお待ち下さい。", the second line of the progress window while a file loads.
QString loading_text();

// The three closing lines every "could not read" message of the readers ends with.
QString read_failure_tail();

// The whole file, read once through a read-only handle; empty when it cannot be opened or read.
std::optional<QByteArray> read_whole_file(const QString& path);

// Byte at offset of a record as an unsigned number.
inline uint32_t byte_at(const char* record, int offset) {
    return static_cast<unsigned char>(record[offset]);
}

} // namespace ruskel::load_support
