// SPDX-License-Identifier: MIT
#pragma once
// The font names the configuration file refers to by number, and the two sets of status marks of
// the city-code results. Both start built in; the configuration file may append fonts and
// replace the marks.

#include <QString>
#include <array>
#include <cstdint>

namespace ruskel {

struct FontList {
    static constexpr int16_t font_capacity = 20;
    std::array<QString, font_capacity> names; // entries 1..font_count used
    int16_t font_count = 0;

    // font_list(n), n = 1..font_capacity.
    QString& operator[](int n) { return names[static_cast<size_t>(n - 1)]; }
    const QString& operator[](int n) const { return names[static_cast<size_t>(n - 1)]; }
    int16_t size() const { return font_capacity; }
};

struct StatusMarks {
    QString status_marks1; // four marks: not worked, worked, confirmed, frame column
    QString status_marks2;
};

// The font every window starts with, "ＭＳ ゴシック", is entry 4.
inline constexpr int16_t default_font_number = 4;

// The five built-in fonts, font_count 5.
FontList built_in_fonts();
// "×□■◇" and "×○●◇".
StatusMarks default_status_marks();

} // namespace ruskel
