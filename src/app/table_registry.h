// SPDX-License-Identifier: MIT
#pragma once
// Every table of the program, named once with the size it needs. check_files allocates the
// tables that the capacities size, the readers allocate the ones whose size only the file gives
// (once each, when they know the count), and the termination countdown frees them in the order
// of this list, its steps numbered by that order. No table is allocated twice.

#include "app/app_data.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace ruskel {

enum class SizedBy {
    capacities, // check_files, from the settled capacities
    reader,     // its reader, from the number of records in the file
};

struct TableEntry {
    QString name;
    // The countdown step that frees it, 22 .. 1, from its place in the list: the number of
    // countdown steps from it to the end; 0 for a table the countdown leaves to the end of the
    // process.
    int16_t countdown_step = 0;
    SizedBy sized_by = SizedBy::capacities;
    // The rows the table needs: its capacity, or for a reader's table the count the file gave.
    std::function<int32_t(const AppData&)> size;
    size_t element_bytes = 0; // the memory of one element held inline
    std::function<void(AppData&, int32_t)> allocate;
    std::function<void(AppData&)> release;
    std::function<bool(const AppData&)> allocated;
    std::function<int32_t(const AppData&)> rows;
    std::function<int(const AppData&)> allocations;

    // False for the countdown's step 5, which once freed a column of the callsigns found and
    // frees nothing now that the callsign list reads them from the contacts: the step is still
    // shown, so that the countdown keeps its numbers.
    bool holds_table() const { return static_cast<bool>(release); }
};

// The tables in countdown order (step 22 first), then those outside the countdown.
const std::vector<TableEntry>& table_registry();

// Allocates every table the capacities size, at that size, each element empty. The largest go
// first, so that capacities beyond the memory fail before the smaller tables fill pages.
void allocate_capacity_tables(AppData& data);

// Releases every table of the registry.
void release_all_tables(AppData& data);

} // namespace ruskel
