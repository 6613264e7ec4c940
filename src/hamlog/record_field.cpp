// SPDX-License-Identifier: MIT
#include "hamlog/record_field.h"

#include <algorithm>
#include <cstring>

namespace ruskel::record_field {

void encode_text(QStringView value, char* out, int size) {
    const QByteArray bytes = to_cp932_within(value, size);
    std::memcpy(out, bytes.constData(), static_cast<size_t>(bytes.size()));
    std::fill(out + bytes.size(), out + size, ' ');
}

void encode_single_bytes(QStringView value, char* out, int size) {
    const int n = static_cast<int>(std::min<qsizetype>(value.size(), size));
    for (int i = 0; i < n; ++i) {
        const QByteArray bytes = to_cp932(value.sliced(i, 1));
        out[i] = bytes.size() == 1 ? bytes[0] : '?';
    }
    std::fill(out + n, out + size, ' ');
}

} // namespace ruskel::record_field
