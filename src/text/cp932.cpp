// SPDX-License-Identifier: MIT
#include "text/cp932.h"

#include "text/cp932_double_byte.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace ruskel {

namespace {

using cp932::is_lead_byte;
using cp932::is_trail_byte;
using cp932::replacement;

// Decoding, which every start does for every field of the three files, is a look-up in the
// double-byte table written at build time. Encoding asks ICU's windows-31j converter once,
// about every BMP character, the first time something encodes (only width fitting and the
// program's own text files do); after that it is a table look-up too, safe on any thread.

constexpr unsigned char substitute_byte = '?';

constexpr bool is_half_width_kana_byte(unsigned char b) {
    return b >= 0xA1 && b <= 0xDF;
}
constexpr bool is_half_width_kana(char16_t c) {
    return c >= u'\uFF61' && c <= u'\uFF9F';
}

constexpr char16_t kana_of_byte(unsigned char b) {
    return static_cast<char16_t>(0xFF61 + b - 0xA1);
}
constexpr unsigned char byte_of_kana(char16_t c) {
    return static_cast<unsigned char>(0xA1 + (c - 0xFF61));
}

// For every byte that leads a pair, where its row starts in the double-byte table; -1 for
// every other byte. One look-up tells the decoder both.
constexpr std::array<int, 256> lead_rows = [] {
    std::array<int, 256> rows{};
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        rows[static_cast<size_t>(b)] =
            is_lead_byte(byte) ? static_cast<int>(cp932::pair_index(byte, 0)) : -1;
    }
    return rows;
}();

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter open_cp932() {
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open("windows-31j", &status));
    if (U_FAILURE(status))
        converter.reset();
    return converter;
}

class EncodeTable {
public:
    EncodeTable() {
        m_from_unicode.fill(0);
        const Converter converter = open_cp932();
        if (converter)
            fill(converter.get()); // without one every double-byte character encodes to "?"
    }

    // The two bytes (lead * 256 + trail) of a BMP character, 0 when code page 932 lacks it.
    uint16_t bytes_of(char16_t c) const { return m_from_unicode[c]; }

private:
    // Every BMP character except the surrogates is converted in one call; characters that
    // come out as two bytes are kept. Single bytes are only ASCII and half-width katakana,
    // which the converters handle themselves.
    void fill(UConverter* converter) {
        std::vector<UChar> chars;
        for (uint32_t c = 0x80; c <= 0xFFFF; ++c) {
            if (c < 0xD800 || c > 0xDFFF)
                chars.push_back(static_cast<UChar>(c));
        }
        std::vector<char> out(chars.size() * 2);
        std::vector<int32_t> offsets(out.size());
        UErrorCode status = U_ZERO_ERROR;
        ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_SKIP, nullptr, nullptr, nullptr,
                              &status);
        char* target = out.data();
        const UChar* source = chars.data();
        ucnv_fromUnicode(converter, &target, out.data() + out.size(), &source,
                         chars.data() + chars.size(), offsets.data(), true, &status);
        if (U_FAILURE(status))
            return;
        const auto produced = static_cast<size_t>(target - out.data());
        for (size_t i = 0; i + 1 < produced; ++i) {
            const int32_t at = offsets[i];
            if (offsets[i + 1] != at || (i + 2 < produced && offsets[i + 2] == at))
                continue;
            const auto lead = static_cast<unsigned char>(out[i]);
            const auto trail = static_cast<unsigned char>(out[i + 1]);
            if (is_lead_byte(lead) && is_trail_byte(trail))
                m_from_unicode[chars[static_cast<size_t>(at)]] =
                    static_cast<uint16_t>(lead * 256 + trail);
            ++i;
        }
    }

    std::array<uint16_t, 0x10000> m_from_unicode;
};

const EncodeTable& encode_table() {
    static const EncodeTable instance;
    return instance;
}

bool is_high_surrogate_at(QStringView text, qsizetype i) {
    return QChar::isHighSurrogate(text[i].unicode()) && i + 1 < text.size() &&
           QChar::isLowSurrogate(text[i + 1].unicode());
}

// Bytes of one character at text[i]: 1 or 2, and how many code units it spans.
struct Encoded {
    unsigned char bytes[2];
    int byte_count;
    int units;
};

Encoded encode_at(const EncodeTable& t, QStringView text, qsizetype i) {
    const char16_t c = text[i].unicode();
    if (c < 0x80)
        return {{static_cast<unsigned char>(c), 0}, 1, 1};
    if (is_half_width_kana(c))
        return {{byte_of_kana(c), 0}, 1, 1};
    if (is_high_surrogate_at(text, i))
        return {{substitute_byte, 0}, 1, 2}; // code page 932 holds nothing outside the BMP
    const uint16_t pair = t.bytes_of(c);
    if (pair == 0)
        return {{substitute_byte, 0}, 1, 1};
    return {{static_cast<unsigned char>(pair >> 8), static_cast<unsigned char>(pair & 0xFF)}, 2, 1};
}

} // namespace

qsizetype from_cp932_into(QByteArrayView bytes, char16_t* out) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype n = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            out[n++] = b;
            continue;
        }
        const int row = lead_rows[b];
        if (row >= 0) {
            const char16_t c =
                i + 1 < size ? cp932::double_byte_characters[static_cast<size_t>(row + p[i + 1])]
                             : cp932::not_a_pair;
            if (c != cp932::not_a_pair) {
                out[n++] = c;
                ++i;
            } else {
                // A lone lead byte: the byte after it that cannot be a trail byte is read again
                // on its own, so one damaged byte spoils only itself.
                out[n++] = replacement;
            }
            continue;
        }
        out[n++] = is_half_width_kana_byte(b) ? kana_of_byte(b) : replacement; // or an unused byte
    }
    return n;
}

QString from_cp932(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    text.truncate(from_cp932_into(bytes, reinterpret_cast<char16_t*>(text.data())));
    return text;
}

QByteArray to_cp932(QStringView text) {
    const EncodeTable& t = encode_table();
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size();) {
        const Encoded e = encode_at(t, text, i);
        bytes.append(reinterpret_cast<const char*>(e.bytes), e.byte_count);
        i += e.units;
    }
    return bytes;
}

QByteArray to_cp932_within(QStringView text, qsizetype max_bytes) {
    const EncodeTable& t = encode_table();
    QByteArray bytes;
    bytes.reserve(std::min(text.size() * 2, max_bytes));
    for (qsizetype i = 0; i < text.size();) {
        const Encoded e = encode_at(t, text, i);
        if (bytes.size() + e.byte_count > max_bytes)
            break;
        bytes.append(reinterpret_cast<const char*>(e.bytes), e.byte_count);
        i += e.units;
    }
    return bytes;
}

int cp932_width(QStringView text) {
    const EncodeTable& t = encode_table();
    int width = 0;
    for (qsizetype i = 0; i < text.size();) {
        const Encoded e = encode_at(t, text, i);
        width += e.byte_count;
        i += e.units;
    }
    return width;
}

int cp932_char_width(QStringView text, qsizetype i, int* units) {
    const Encoded e = encode_at(encode_table(), text, i);
    if (units)
        *units = e.units;
    return e.byte_count;
}

QChar char_of_byte(unsigned char byte) {
    if (byte < 0x80)
        return QChar(static_cast<char16_t>(byte));
    if (is_half_width_kana_byte(byte))
        return QChar(kana_of_byte(byte));
    return QChar(replacement);
}

QString decode(QByteArrayView bytes) {
    return from_cp932(trim_blank_bytes(bytes));
}

} // namespace ruskel
