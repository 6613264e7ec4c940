// SPDX-License-Identifier: MIT
#include "app/table_registry.h"

#include "hamlog/loaders.h"

#include <algorithm>
#include <type_traits>
#include <utility>

using namespace Qt::StringLiterals;

namespace ruskel {

namespace {

enum class Countdown { frees, leaves_to_the_end };

// The memory of one row of a table, besides what its elements point to.
template <typename Table> struct RowBytes;
template <typename T> struct RowBytes<OneBased<T>> { static constexpr size_t value = sizeof(T); };
template <> struct RowBytes<TextColumn> { static constexpr size_t value = TextColumn::row_bytes; };
template <> struct RowBytes<Cp932Column> {
    static constexpr size_t value = Cp932Column::row_bytes;
};

// An entry for the table that get gives, a OneBased of any element type.
template <typename Get>
TableEntry entry(QString name, Countdown countdown, SizedBy sized_by,
                 std::function<int32_t(const AppData&)> size, Get get) {
    TableEntry e;
    e.name = std::move(name);
    e.countdown_step = countdown == Countdown::frees ? 1 : 0; // numbered once the list is whole
    e.sized_by = sized_by;
    e.size = std::move(size);
    e.element_bytes = RowBytes<std::remove_cvref_t<std::invoke_result_t<Get, AppData&>>>::value;
    e.allocate = [get](AppData& d, int32_t n) { get(d).allocate(n); };
    e.release = [get](AppData& d) { get(d).release(); };
    e.allocated = [get](const AppData& d) { return get(d).allocated(); };
    e.rows = [get](const AppData& d) { return get(d).size(); };
    e.allocations = [get](const AppData& d) { return get(d).allocations(); };
    return e;
}

int32_t qso_rows(const AppData& d) {
    return d.log.contact_count();
}

// The status texts take one row per master entry, as the master reader sizes them.
int32_t status_rows(const AppData& d) {
    return master_entry_rows(d.cities.master.city_raw_count, d.log.capacities);
}

int32_t city_rows(const AppData& d) {
    return d.log.capacities.city_capacity;
}

std::vector<TableEntry> build_registry() {
    using S = SizedBy;
    using C = Countdown;
    std::vector<TableEntry> r;
    r.push_back(entry(
        u"city_status_text"_s, C::frees, S::reader, status_rows,
        [](auto& d) -> auto& { return d.cities.city_status_text; }));
    r.push_back(entry(
        u"QsoTable"_s, C::frees, S::reader, qso_rows,
        [](auto& d) -> auto& { return d.log.qso_table; }));
    static const std::array<QString, kind_list_count> list_names{
        u"kind_list(1) 市"_s,   u"kind_list(2) 郡"_s, u"kind_list(3) 区"_s,
        u"kind_list(4) 町村"_s, u"kind_list(5) 町"_s, u"kind_list(6) 村"_s};
    for (int g = 1; g <= kind_list_count; ++g)
        r.push_back(entry(
            list_names[static_cast<size_t>(g - 1)], C::frees, S::capacities,
            [g](const AppData& d) { return int32_t{d.log.capacities.list_capacity(g)}; },
            [g](auto& d) -> auto& { return d.cities.master.kind_list(g); }));
    r.push_back(entry(
        u"city_code"_s, C::frees, S::capacities, city_rows,
        [](auto& d) -> auto& { return d.cities.master.city_code; }));
    r.push_back(entry(
        u"city_pref"_s, C::frees, S::capacities, city_rows,
        [](auto& d) -> auto& { return d.cities.master.city_pref; }));
    r.push_back(entry(
        u"city_name"_s, C::frees, S::capacities, city_rows,
        [](auto& d) -> auto& { return d.cities.master.city_name; }));
    r.push_back(entry(
        u"city_deleted"_s, C::frees, S::capacities, city_rows,
        [](auto& d) -> auto& { return d.cities.master.city_deleted; }));
    r.push_back(entry(
        u"city_kind"_s, C::frees, S::capacities, city_rows,
        [](auto& d) -> auto& { return d.cities.master.city_kind; }));
    r.push_back(entry(
        u"city_reading"_s, C::frees, S::capacities, city_rows,
        [](auto& d) -> auto& { return d.cities.master.city_reading; }));
    r.push_back(entry(
        u"city_area"_s, C::frees, S::capacities, city_rows,
        [](auto& d) -> auto& { return d.cities.master.city_area; }));
    r.push_back(entry(
        u"CityWorkTable"_s, C::frees, S::capacities, city_rows,
        [](auto& d) -> auto& { return d.cities.city_work_table; }));
    r.push_back(entry(
        u"call_hit_index"_s, C::frees, S::capacities,
        [](const AppData& d) { return d.log.capacities.call_hit_capacity(); },
        [](auto& d) -> auto& { return d.search.call_hits.call_hit_index; }));
    TableEntry no_longer_kept;
    no_longer_kept.name = u"call_hit_call (not kept)"_s;
    no_longer_kept.countdown_step = 1;
    r.push_back(no_longer_kept);
    r.push_back(entry(
        u"city_hit_index"_s, C::frees, S::capacities,
        [](const AppData& d) { return int32_t{d.log.capacities.city_hit_capacity()}; },
        [](auto& d) -> auto& { return d.search.city_hits.city_hit_index; }));
    r.push_back(entry(
        u"qso_qth"_s, C::frees, S::reader, qso_rows,
        [](auto& d) -> auto& { return d.log.remarks.qso_qth; }));
    r.push_back(entry(
        u"qso_remarks1"_s, C::frees, S::reader, qso_rows,
        [](auto& d) -> auto& { return d.log.remarks.qso_remarks1; }));
    r.push_back(entry(
        u"qso_remarks2"_s, C::frees, S::reader, qso_rows,
        [](auto& d) -> auto& { return d.log.remarks.qso_remarks2; }));
    // Where each contact's code leads, one entry per contact; the first work-table build sizes
    // it. Freed with the process, after the countdown.
    r.push_back(entry(
        u"city_code_targets"_s, C::leaves_to_the_end, S::reader, qso_rows,
        [](auto& d) -> auto& { return d.cities.city_code_targets.contacts; }));
    // The mode list holds at most 100 modes; the QSO reader sizes it when it collects them.
    r.push_back(entry(
        u"mode_list"_s, C::leaves_to_the_end, S::reader,
        [](const AppData&) { return int32_t{ModeList::capacity}; },
        [](auto& d) -> auto& { return d.log.modes.mode_list; }));
    // Each countdown step shows how many tables are still to be freed, this one included.
    int16_t remaining = 0;
    for (auto t = r.rbegin(); t != r.rend(); ++t)
        if (t->countdown_step != 0)
            t->countdown_step = ++remaining;
    return r;
}

} // namespace

const std::vector<TableEntry>& table_registry() {
    static const std::vector<TableEntry> registry = build_registry();
    return registry;
}

void allocate_capacity_tables(AppData& data) {
    std::vector<const TableEntry*> tables;
    for (const TableEntry& table : table_registry())
        if (table.holds_table() && table.sized_by == SizedBy::capacities)
            tables.push_back(&table);
    const auto bytes = [&data](const TableEntry* t) {
        return static_cast<double>(t->size(data)) * static_cast<double>(t->element_bytes);
    };
    std::stable_sort(tables.begin(), tables.end(),
                     [&](const TableEntry* a, const TableEntry* b) { return bytes(a) > bytes(b); });
    for (const TableEntry* table : tables)
        table->allocate(data, table->size(data));
}

void release_all_tables(AppData& data) {
    for (const TableEntry& table : table_registry())
        if (table.holds_table())
            table.release(data);
}

} // namespace ruskel
