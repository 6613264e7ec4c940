// SPDX-License-Identifier: MIT
#pragma once
// The demo folder: a master list built from the public list of Japanese city, county and ward
// codes, with towns and villages added, and a log of a few hundred made-up contacts that spread
// over every band, many modes and five decades. Everything is drawn from a fixed seed, so two
// runs write the same bytes.

#include "fixture/hamlog_fixture.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <vector>

namespace ruskel::demo {

// One line of the place list: prefecture name, place name, code.
struct PlaceRow {
    QString prefecture;
    QString name;
    QString code;
};

// The rows of the place list (UTF-8 text, one "prefecture  name  code" line each; blank lines
// and lines of another shape are left out).
std::vector<PlaceRow> parse_place_list(QStringView text);

// The place list's file name, and the folder it is installed in, relative to the folder the
// programs are installed in (for example ../share/ruskel-browser).
QString place_list_name();
QString place_list_dir_from_program_dir();

// The place list the demo tool reads: beside the program (as in the build tree), else in the
// installed data folder relative to the program's folder; empty when neither holds it.
QString find_place_list(const QString& program_dir);

// Reads and parses a place list file; empty when it cannot be read.
std::optional<std::vector<PlaceRow>> read_place_list(const QString& path);

struct DemoData {
    std::vector<fixture::CityFixture> cities;
    std::vector<fixture::QsoFixture> qsos;
};

// The entries of folder whose names are those of the HAMLOG files (HAMLOG.DBS, .DBR, .MAS,
// .MST in any letter case), files and links alike, in name order.
QStringList hamlog_entries(const QString& folder);

// The master (within the default table capacities) and contact_count contacts.
DemoData make_demo_data(const std::vector<PlaceRow>& places, int contact_count = 400);

} // namespace ruskel::demo
