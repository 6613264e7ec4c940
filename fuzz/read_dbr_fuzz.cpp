// SPDX-License-Identifier: MIT
// read_dbr on any bytes with contacts pointing anywhere into them: it ends with three columns of
// texts no longer than their limits, or with one of its numbered messages.
#include "fuzz_input.h"
#include "hamlog/loaders.h"
#include "hamlog/recording_feedback.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ruskel::fuzz::FuzzInput input(data, size);
    const int32_t contacts = input.byte() % 16;
    ruskel::QsoTable table(contacts);
    for (int32_t k = 1; k <= contacts; ++k)
        table[k].dbr_pos = static_cast<int32_t>(input.u32() & 0x7FFFFFFF) % 4096;
    const QString path = ruskel::fuzz::as_file(QStringLiteral("HAMLOG.DBR"), input.rest());
    ruskel::QsoRemarks remarks;
    ruskel::testing::RecordingFeedback feedback;
    const ruskel::Result<> result = ruskel::read_dbr(path, table, remarks, feedback);
    if (result.ok()) {
        for (int32_t k = 1; k <= contacts; ++k) {
            if (remarks.qso_qth.bytes(k).size() > 28 || remarks.qso_remarks1.bytes(k).size() > 54 ||
                remarks.qso_remarks2.bytes(k).size() > 54)
                std::abort();
        }
    } else if (!result.message().contains(QStringLiteral("(11"))) {
        std::abort();
    }
    return 0;
}
