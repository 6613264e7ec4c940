// SPDX-License-Identifier: MIT
#pragma once
// RUSKEL.CFG: the optional, hand-written configuration file. Each line "Fkk:value" sets key kk;
// F is the value form: "#" the rest of the line, "%" one character, "$" twelve characters.
// Keys: 1..3 the data paths, 10 and 11 the mark sets, 12 a further font name, 21..64 the font
// number and size of each window's font groups, 65 the detail label offset, 90..96 the table
// capacities. The file is only read.

#include "settings/data_paths.h"
#include "settings/fonts_and_marks.h"
#include "settings/form_layout.h"
#include "text/result.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>

namespace ruskel {

struct CfgLine {
    int16_t key = 0; // 0 or less: the line is ignored
    QString value;
};

// The text of the file's bytes. The file is written by hand: on Windows in code page 932, on
// Linux by every editor in UTF-8. A file that starts with the UTF-8 byte order mark, or that holds
// bytes above 0x7F and is valid UTF-8 throughout, is read as UTF-8 (without the mark); anything
// else as code page 932. Japanese text in code page 932 is almost never valid UTF-8.
QString config_text_of(QByteArrayView bytes);

// One line of the file (without its line break) split into key and value text.
CfgLine split_cfg_line(QStringView line);

// What the configuration file may change. Every member starts at its built-in default.
struct ConfigTargets {
    DataPaths& paths;
    FontList& fonts;
    StatusMarks& marks;
    FormLayout& form_layout;
    int16_t& detail_label_offset;
    int32_t& qso_capacity;                      // 0 = the default, settled at allocation
    std::array<int16_t, 6>& city_list_capacity; // likewise
};

// Reads the file at cfg_path and applies its lines in order. A missing or unreadable file
// changes nothing. Fails with the fatal report of a bad font number (030), font size or detail
// label offset (031), or of a file too large to be one (032); the lines before it keep their
// effect. A number that does not fit stops the reading there without a report.
Result<> read_cfg(const QString& cfg_path, const ConfigTargets& targets);

} // namespace ruskel
