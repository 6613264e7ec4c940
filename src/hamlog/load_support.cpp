// SPDX-License-Identifier: MIT
#include "hamlog/load_support.h"

#include "hamlog/loaders.h"

#include "text/line_break.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace ruskel::load_support {

QString loading_text() {
    return u"を読込中です。 暫くお待ち下さい。"_s;
}

QString read_failure_tail() {
    return u"先にTurbo HAMLOGが起動されている場合にも読込に失敗します。"_s + crlf() +
           u"この場合は，Turbo HAMLOGを一旦終了してRUSKEL.EXEを起動して　"_s + crlf() +
           u"下さい。その後Turbo HAMLOGを起動して下さい。　　　　　　　"_s;
}

Failure out_of_memory_message(const QString& head, const QString& path, int16_t number) {
    return {number, head + path + u"]"_s + crlf() + u"を読込むためのメモリが不足しています。"_s +
                        number_mark(number)};
}

DataFile::DataFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK: opening a FIFO would otherwise wait for a writer for ever. It has no effect
    // on the reads of a regular file, the only kind that is kept open.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return;
    }
    m_fd = fd;
    m_size = static_cast<qint64>(st.st_size);
}

DataFile::~DataFile() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool DataFile::read_at(qint64 offset, char* out, qint64 length) const {
    if (m_fd < 0 || offset < 0 || length < 0)
        return false;
    while (length > 0) {
        const ssize_t got = ::pread(m_fd, out, static_cast<size_t>(length), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        out += got;
        offset += got;
        length -= got;
    }
    return true;
}

ChunkedReader::~ChunkedReader() {
    delete[] m_chunk;
}

const char* ChunkedReader::read_chunk_at(qint64 offset, qint64 length) {
    if (offset < 0 || length < 0 || length > chunk_size || offset > m_file.size() - length)
        return nullptr;
    // No bytes lie inside every file, even at its end.
    static const char no_bytes = 0;
    if (length == 0)
        return &no_bytes;
    const QByteArrayView bytes = read_chunk_from(offset, length);
    return bytes.size() == length ? bytes.data() : nullptr;
}

QByteArrayView ChunkedReader::read_chunk_from(qint64 offset, qint64 longest) {
    if (offset < 0 || longest < 0 || longest > chunk_size || offset >= m_file.size())
        return {};
    const qint64 length = std::min(longest, m_file.size() - offset);
    if (!holds(offset, length)) {
        if (m_chunk == nullptr)
            m_chunk = new char[chunk_size];
        const qint64 take = std::min(chunk_size, m_file.size() - offset);
        m_start = offset;
        m_size = take;
        if (!m_file.read_at(offset, m_chunk, take)) {
            m_size = 0;
            return {};
        }
    }
    return QByteArrayView(m_chunk + (offset - m_start), length);
}

} // namespace ruskel::load_support

namespace ruskel {

bool is_data_file(const QString& path) {
    struct stat st {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 &&
           S_ISREG(st.st_mode);
}

} // namespace ruskel
