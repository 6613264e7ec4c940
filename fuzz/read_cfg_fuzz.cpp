// SPDX-License-Identifier: MIT
// read_cfg on any bytes: it ends with the values it read, or with its (030) or (031) report,
// or with (032) for a file larger than the bound, and the font list never grows past its
// capacity.
#include "fuzz_input.h"
#include "settings/config_file.h"
#include "settings/state_file.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = ruskel::fuzz::settings_file_bytes(
        ruskel::fuzz::FuzzInput(data, size).rest(), ruskel::largest_settings_file);
    const QString path = ruskel::fuzz::as_file(QStringLiteral("RUSKEL.CFG"), bytes);
    ruskel::DataPaths paths = ruskel::default_paths(QStringLiteral("/log"));
    ruskel::FontList fonts = ruskel::built_in_fonts();
    ruskel::StatusMarks marks = ruskel::default_status_marks();
    ruskel::FormLayout layout;
    ruskel::reset_form_layout(layout, fonts[ruskel::default_font_number]);
    int16_t detail_label_offset = 0;
    int32_t qso_capacity = 0;
    std::array<int16_t, 6> list_capacity{};
    const QString report =
        ruskel::read_cfg(path,
                         ruskel::ConfigTargets{paths, fonts, marks, layout, detail_label_offset,
                                               qso_capacity, list_capacity})
            .message();
    // A file past the bound stops with (032), before any line of it applies.
    const bool too_large = bytes.size() > ruskel::largest_settings_file;
    if (too_large != report.endsWith(QStringLiteral("(032)")))
        std::abort();
    if (!report.isEmpty() && !report.endsWith(QStringLiteral("(030)")) &&
        !report.endsWith(QStringLiteral("(031)")) && !too_large)
        std::abort();
    if (fonts.font_count < 0 || fonts.font_count > ruskel::FontList::font_capacity)
        std::abort();
    return 0;
}
