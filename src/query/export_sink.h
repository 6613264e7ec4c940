// SPDX-License-Identifier: MIT
#pragma once
// Text of an export gathered in UTF-8 before it goes to the device, so that a large log is
// written in a few hundred writes rather than one per record.

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace ruskel {

class ExportSink {
public:
    static constexpr qsizetype chunk = 1 << 16;

    explicit ExportSink(QIODevice& out) : m_out(out) { m_buffer.reserve(chunk * 2); }
    void append(const QString& text) {
        m_buffer += text.toUtf8();
        if (m_buffer.size() >= chunk)
            static_cast<void>(flush()); // a failure shows at the last flush
    }
    // Writes what is gathered; false once any write has failed.
    [[nodiscard]] bool flush() {
        if (m_ok && !m_buffer.isEmpty())
            m_ok = m_out.write(m_buffer) == m_buffer.size();
        m_buffer.clear();
        return m_ok;
    }

private:
    QIODevice& m_out;
    QByteArray m_buffer;
    bool m_ok = true;
};

} // namespace ruskel
