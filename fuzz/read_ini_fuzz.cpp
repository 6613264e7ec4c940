// SPDX-License-Identifier: MIT
// read_state_file on any bytes: whatever it accepts as a whole file, written back and read
// again, gives the same file.
#include "fuzz_input.h"
#include "settings/state_file.h"

#include <cstdlib>

namespace {

const QString title = QStringLiteral("Ruskel Browser / RUSKEL.EXE Ver.1.4a");
const QString today = QStringLiteral("2026-12-20");

struct State {
    ruskel::FormLayout layout;
    int16_t first_run_done = 0;
    ruskel::SearchConditions conditions;
    int16_t pref_index = 10;
    QString reading_initial;
    int16_t log_visible = 0;

    ruskel::StateFileRead read(const QString& path) {
        return ruskel::read_state_file(
            path, title,
            {layout, first_run_done, conditions, pref_index, reading_initial, log_visible}, today,
            10);
    }
    QByteArray bytes() const {
        return ruskel::state_file_bytes(
            title, {layout, conditions, pref_index, reading_initial, log_visible});
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = ruskel::fuzz::as_file(QStringLiteral("RUSKEL.INI"),
                                               ruskel::fuzz::FuzzInput(data, size).rest());
    State first;
    if (first.read(path) != ruskel::StateFileRead::read)
        return 0;
    const QByteArray written = first.bytes();
    State second;
    if (second.read(ruskel::fuzz::as_file(QStringLiteral("RUSKEL.INI"), written)) !=
            ruskel::StateFileRead::read ||
        second.bytes() != written)
        std::abort();
    return 0;
}
