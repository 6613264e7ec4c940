// SPDX-License-Identifier: MIT
// The keyword normalisation on any UTF-16 text: it never fails, and normalising its own result
// changes nothing more.
#include "fuzz_input.h"
#include "text/keyword.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = ruskel::fuzz::FuzzInput(data, size).rest_as_utf16();
    const QString once = ruskel::normalise_keyword(text);
    if (ruskel::normalise_keyword(once) != once)
        std::abort();
    return 0;
}
