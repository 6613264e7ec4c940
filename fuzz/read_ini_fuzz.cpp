// SPDX-License-Identifier: MIT
// read_state_file on any bytes: whatever it accepts as a whole file, written back and read
// again, gives the same file; a file larger than the bound is taken as damaged.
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
    const QByteArray input = ruskel::fuzz::FuzzInput(data, size).rest();
    const QByteArray bytes =
        ruskel::fuzz::settings_file_bytes(input, ruskel::largest_settings_file);
    const QString path = ruskel::fuzz::as_file(QStringLiteral("RUSKEL.INI"), bytes);
    State first;
    const ruskel::StateFileRead outcome = first.read(path);
    // A file past the bound is damaged whatever it holds, and one within it never is for its
    // size.
    if ((bytes.size() > ruskel::largest_settings_file) !=
        (outcome == ruskel::StateFileRead::too_large))
        std::abort();
    if (outcome != ruskel::StateFileRead::read)
        return 0;
    const QByteArray written = first.bytes();
    State second;
    if (second.read(ruskel::fuzz::as_file(QStringLiteral("RUSKEL.INI"), written)) !=
            ruskel::StateFileRead::read ||
        second.bytes() != written)
        std::abort();
    return 0;
}
