// SPDX-License-Identifier: MIT
#pragma once
// What the fuzz targets share: the input taken apart into small numbers and a rest, and a
// private folder where an input becomes a data file for a reader.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace ruskel::fuzz {

// Reads small numbers off the front of a fuzz input; what is left is the rest.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    uint8_t byte() {
        if (m_size == 0)
            return 0;
        --m_size;
        return *m_data++;
    }
    uint32_t u32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = v << 8 | byte();
        return v;
    }
    QByteArray rest() const {
        return QByteArray(reinterpret_cast<const char*>(m_data), static_cast<qsizetype>(m_size));
    }
    // The rest as UTF-16 code units (pairs of bytes), every value allowed.
    QString rest_as_utf16() const {
        QString text;
        for (size_t i = 0; i + 1 < m_size; i += 2)
            text.append(QChar(static_cast<char16_t>(m_data[i] | m_data[i + 1] << 8)));
        return text;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
};

// An input that begins with "BIG:" stands for a settings file larger than any real one: the
// rest repeated past the bound the readers set, so that the fuzzer reaches that path without
// inputs of a megabyte.
inline QByteArray settings_file_bytes(const QByteArray& input, qint64 bound) {
    if (!input.startsWith("BIG:"))
        return input;
    QByteArray piece = input.mid(4);
    if (piece.isEmpty())
        piece = "\r\n";
    QByteArray big;
    big.reserve(bound + piece.size());
    while (big.size() <= bound)
        big.append(piece);
    return big;
}

// Writes bytes to name in a folder of this process's own and returns the file's path.
inline QString as_file(const QString& name, const QByteArray& bytes) {
    static QTemporaryDir folder;
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}

} // namespace ruskel::fuzz
