// SPDX-License-Identifier: MIT
// read_dbs on any bytes: it must end with a table or one of its numbered messages, and a table
// it returns holds exactly the records the file's length gives.
#include "fuzz_input.h"
#include "hamlog/loaders.h"
#include "hamlog/recording_feedback.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ruskel::fuzz::FuzzInput input(data, size);
    const int32_t capacity = 1 + input.byte() % 64;
    const QString path = ruskel::fuzz::as_file(QStringLiteral("HAMLOG.DBS"), input.rest());
    ruskel::QsoTable table;
    ruskel::ModeList modes;
    ruskel::testing::RecordingFeedback feedback;
    const ruskel::Result<> result = ruskel::read_dbs(path, capacity, table, modes, feedback);
    if (result.ok()) {
        const qint64 records = (input.rest().size() - 450) / 58;
        if (table.size() != records || table.size() > capacity || modes.mode_count > 100)
            std::abort();
    } else if (!result.message().contains(QStringLiteral("(01"))) {
        std::abort();
    }
    return 0;
}
