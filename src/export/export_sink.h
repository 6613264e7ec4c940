// SPDX-License-Identifier: MIT
#pragma once
// Text of an export gathered in its encoding (UTF-8, or code page 932 for Japanese Windows
// programs) before it goes to the device, so that a large log is written in a few hundred
// writes rather than one per record. ASCII, nearly all of an export, is copied byte for byte.

#include "text/cp932.h"

#include <QIODevice>
#include <QStringView>
#include <cstring>
#include <vector>

namespace ruskel {

enum class ExportEncoding { utf8, cp932 };

// The number of bytes text takes in UTF-8, as ExportSink writes it (a lone surrogate as
// U+FFFD, three bytes).
inline qsizetype utf8_length(QStringView text) {
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            bytes += 1;
        } else if (c < 0x800) {
            bytes += 2;
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
                   text[i + 1].isLowSurrogate()) {
            bytes += 4;
            ++i;
        } else {
            bytes += 3;
        }
    }
    return bytes;
}

class ExportSink {
public:
    static constexpr size_t chunk = 1 << 16;

    explicit ExportSink(QIODevice& out, ExportEncoding encoding = ExportEncoding::utf8)
        : m_out(out), m_buffer(chunk * 2), m_encoding(encoding) {}

    // The number of bytes text takes in the sink's encoding.
    qsizetype length(QStringView text) const {
        return m_encoding == ExportEncoding::utf8 ? utf8_length(text) : cp932_width(text);
    }

    // Text known to be ASCII.
    void ascii(QStringView text) {
        commit(put_ascii(room(static_cast<size_t>(text.size())), text));
    }
    // Any text, in the sink's encoding. In UTF-8 a lone surrogate, which no converted text
    // holds, becomes U+FFFD; code page 932 is written only once every text is known to fit it.
    void text(QStringView text) {
        if (m_encoding == ExportEncoding::cp932) {
            const QByteArray bytes = to_cp932(text);
            std::memcpy(room(static_cast<size_t>(bytes.size())), bytes.constData(),
                        static_cast<size_t>(bytes.size()));
            m_size += static_cast<size_t>(bytes.size());
            return;
        }
        char* const start = room(static_cast<size_t>(text.size()) * 3);
        char* out = start;
        for (qsizetype i = 0; i < text.size(); ++i) {
            char32_t c = text[i].unicode();
            if (c >= 0xD800 && c <= 0xDFFF) {
                const bool pair = c < 0xDC00 && i + 1 < text.size() && text[i + 1].isLowSurrogate();
                c = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : char32_t(0xFFFD);
                i += pair ? 1 : 0;
            }
            out = put_utf8(out, c);
        }
        m_size += static_cast<size_t>(out - start);
    }
    void character(char c) {
        *room(1) = c;
        ++m_size;
    }
    void number(qsizetype n) { commit(put_number(room(24), n)); }

    // The same straight into room taken with reserve; each returns the end of what it wrote.
    static char* put_ascii(char* out, QStringView text) {
        const char16_t* in = text.utf16();
        for (qsizetype i = 0; i < text.size(); ++i)
            out[i] = static_cast<char>(in[i]);
        return out + text.size();
    }
    static char* put_number(char* out, qsizetype n) {
        char digits[24];
        int used = 0;
        do {
            digits[used++] = static_cast<char>('0' + n % 10);
            n /= 10;
        } while (n > 0);
        while (used > 0)
            *out++ = digits[--used];
        return out;
    }

    // Direct writing for the hottest paths: room for at most max bytes, then the end of what
    // was written there.
    char* reserve(size_t max) { return room(max); }
    void commit(const char* end) { m_size = static_cast<size_t>(end - m_buffer.data()); }

    // Writes what is gathered once it fills a chunk.
    void end_record() {
        if (m_size >= chunk)
            static_cast<void>(flush()); // a failure shows at the last flush
    }
    // Writes what is gathered; false once any write has failed.
    [[nodiscard]] bool flush() {
        if (m_ok && m_size > 0)
            m_ok = m_out.write(m_buffer.data(), static_cast<qint64>(m_size)) ==
                   static_cast<qint64>(m_size);
        m_size = 0;
        return m_ok;
    }

private:
    static char* put_utf8(char* out, char32_t c) {
        if (c < 0x80) {
            *out++ = static_cast<char>(c);
        } else if (c < 0x800) {
            *out++ = static_cast<char>(0xC0 | (c >> 6));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *out++ = static_cast<char>(0xE0 | (c >> 12));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *out++ = static_cast<char>(0xF0 | (c >> 18));
            *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        }
        return out;
    }

    char* room(size_t n) {
        if (m_size + n > m_buffer.size())
            m_buffer.resize((m_size + n) * 2);
        return m_buffer.data() + m_size;
    }

    QIODevice& m_out;
    std::vector<char> m_buffer;
    size_t m_size = 0;
    bool m_ok = true;
    ExportEncoding m_encoding;
};

} // namespace ruskel
