// SPDX-License-Identifier: MIT
#pragma once
// Pieces the three HAMLOG readers share: the read-only data file, read in chunks so that memory
// never grows with the file's size, and the common message lines.

#include "text/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>

namespace ruskel::load_support {

// "を読込中です。 暫くお待ち下さい。", the second line of the progress window while a file loads.
QString loading_text();

// The three closing lines every "could not read" message of the readers ends with.
QString read_failure_tail();

// The report of a reader that ran out of memory while it filled its tables: head is the
// reader's file head ("HAMLOG.DBSﾌｧｲﾙ ["), number the message's number (14 for "(014)").
Failure out_of_memory_message(const QString& head, const QString& path, int16_t number);

// A data file opened read-only, and only when it is a regular file: a folder, a device, a FIFO
// or a socket that took the file's place is not opened for reading (opening never waits for a
// writer), and the reader reports it like a file it cannot read. The length comes from the
// file's metadata, so every size check is made before a byte is read.
class DataFile {
public:
    explicit DataFile(const QString& path);
    ~DataFile();
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    bool is_open() const { return m_fd >= 0; }
    qint64 size() const { return m_size; }
    // Reads exactly length bytes at offset into out; false on an error or a short read (the
    // file became shorter after it was opened).
    [[nodiscard]] bool read_at(qint64 offset, char* out, qint64 length) const;

private:
    int m_fd = -1;
    qint64 m_size = 0;
};

// Positioned reads through a buffer of a fixed size: records read in file order, or the small
// entries of the remarks file, cost one system call per chunk and never more memory than the
// chunk, whatever the file's length. 64 KiB: a fresh process pays for every page of the
// buffer it touches, and larger chunks read no faster. The buffer is taken at the first read
// and given back to the heap when the reader ends, so the next reader's buffer, or whatever
// is allocated next, reuses its pages.
class ChunkedReader {
public:
    static constexpr qint64 chunk_size = 64 * 1024;

    explicit ChunkedReader(const DataFile& file) : m_file(file) {}
    ~ChunkedReader();
    ChunkedReader(const ChunkedReader&) = delete;
    ChunkedReader& operator=(const ChunkedReader&) = delete;

    // The length bytes at offset, valid until the next call; nullptr when they do not lie
    // inside the file or cannot be read. length is at most chunk_size.
    const char* bytes_at(qint64 offset, qint64 length) {
        if (holds(offset, length))
            return m_chunk + (offset - m_start);
        return read_chunk_at(offset, length);
    }

    // The bytes from offset on, longest of them or as many as the file has left, valid until
    // the next call; empty when offset does not lie inside the file or the bytes cannot be
    // read. longest is at most chunk_size. For entries whose length is known only once their
    // first bytes are read: one call hands out the whole entry.
    QByteArrayView bytes_from(qint64 offset, qint64 longest) {
        if (holds(offset, longest))
            return QByteArrayView(m_chunk + (offset - m_start), longest);
        return read_chunk_from(offset, longest);
    }

private:
    // Most reads lie inside the chunk read last, which lies inside the file.
    bool holds(qint64 offset, qint64 length) const {
        return m_chunk != nullptr && length >= 0 && offset >= m_start &&
               offset - m_start <= m_size - length;
    }
    // bytes_at for bytes outside the chunk read last: reads the chunk that starts at offset.
    const char* read_chunk_at(qint64 offset, qint64 length);
    QByteArrayView read_chunk_from(qint64 offset, qint64 longest);

    const DataFile& m_file;
    char* m_chunk = nullptr; // chunk_size bytes once the first chunk is read
    qint64 m_start = 0;      // file offset of m_chunk[0]
    qint64 m_size = 0;       // bytes of m_chunk read from the file
};

// Byte at offset of a record as an unsigned number.
inline uint32_t byte_at(const char* record, int offset) {
    return static_cast<unsigned char>(record[offset]);
}

} // namespace ruskel::load_support
