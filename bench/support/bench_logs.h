// SPDX-License-Identifier: MIT
#pragma once
// The logs the benchmarks run on: HAMLOG folders written by the fixture writer, and contact
// tables built in memory, of any size.

#include "fixture/hamlog_fixture.h"
#include "hamlog/capacities.h"
#include "hamlog/qso_table.h"

#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <vector>

namespace ruskel::bench {

// The default capacities of the master lists.
Capacities master_capacities();
// A master of 4,350 places, as many as the default capacities hold.
std::vector<fixture::CityFixture> master_places();
// count contacts, each with a remarks entry.
std::vector<fixture::QsoFixture> contacts(int count);

// A folder with a log of n contacts and the master.
struct Folder {
    QTemporaryDir dir;
    QString dbs() const { return dir.filePath(QStringLiteral("HAMLOG.DBS")); }
    QString dbr() const { return dir.filePath(QStringLiteral("HAMLOG.DBR")); }
    QString mas() const { return dir.filePath(QStringLiteral("HAMLOG.MAS")); }
};
// Written once per size and kept for the whole run.
const Folder& folder_of(int n);

// A log that looks like a real one, in memory: many prefixes and call areas, the usual bands
// and modes, city codes of every length, dates over forty years. Every 997th contact is
// JA1ABC in 010105.
QsoTable make_log(int32_t count);

} // namespace ruskel::bench
