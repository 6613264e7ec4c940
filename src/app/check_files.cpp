// SPDX-License-Identifier: MIT
#include "app/check_files.h"

#include "app/end_proc.h"
#include "app/table_registry.h"
#include "hamlog/loaders.h"
#include "text/line_break.h"
#include "text/text_fit.h"

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>

#include <sys/resource.h>
#include <sys/sysinfo.h>

using namespace Qt::StringLiterals;

namespace ruskel {

namespace {

Failure allocation_message(const Capacities& capacities) {
    return {
        7,
        u"メモリが不足しているため、最大処理個数[QSO "_s + decimal(capacities.qso_capacity) +
            u", 都市 "_s + decimal(capacities.city_capacity) + u"]の"_s + crlf() +
            u"テーブルを確保できませんでした。RUSKEL.CFGの最大処理個数を見直して下さい。(007)"_s};
}

// Only a regular file is a data file: a folder, a device, a FIFO or a socket at the path is
// reported as missing before anything is opened (reading a device or a FIFO would never end).
bool exists(const QString& path) {
    return is_data_file(path);
}

// The least memory the tables take at these capacities: the rows of the contact table, its
// three remarks columns and the callsign hit list, and the master columns.
qint64 least_table_bytes(const Capacities& c) {
    constexpr qint64 remarks_row = 3 * (sizeof(uint32_t) + sizeof(uint16_t));
    constexpr qint64 per_contact =
        sizeof(QsoRecord) + remarks_row + sizeof(int32_t) + sizeof(QString);
    constexpr qint64 per_city = 4 * sizeof(QString) + 3 * sizeof(int16_t);
    return per_contact * c.qso_capacity + per_city * c.city_capacity;
}

// The memory this process can have at most: the machine's memory and swap, or less when a
// limit is set on the process.
qint64 memory_available_at_most() {
    struct sysinfo info {};
    qint64 most = std::numeric_limits<qint64>::max();
    if (::sysinfo(&info) == 0)
        most = static_cast<qint64>(info.totalram + info.totalswap) * info.mem_unit;
    for (int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        rlimit limit{};
        if (::getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
            most = std::min(most, static_cast<qint64>(limit.rlim_cur));
    }
    return most;
}

Failure not_found(const QString& head, const QString& path, int16_t number) {
    return {number,
            head + path + u"]"_s + crlf() + u"が見つかりませんでした。"_s + number_mark(number)};
}

} // namespace

bool allocate_tables(AppData& data) {
    // Tables larger than all the memory there is are refused before they are tried: on a
    // system that promises any amount, they would be granted and then filled page by page.
    if (least_table_bytes(data.log.capacities) > memory_available_at_most())
        return false;
    try {
        allocate_capacity_tables(data);
        return true;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    release_all_tables(data);
    return false;
}

Result<> missing_file_message(const DataPaths& paths) {
    if (!exists(paths.dbs_path))
        return not_found(u"HAMLOG.DBSﾌｧｲﾙ ["_s, paths.dbs_path, 1);
    if (!exists(paths.dbr_path))
        return not_found(u"HAMLOG.DBRﾌｧｲﾙ ["_s, paths.dbr_path, 2);
    if (!exists(paths.mas_path)) {
        const QString head =
            is_mst_path(paths.mas_path) ? u"HAMLOG.MSTﾌｧｲﾙ ["_s : u"HAMLOG.MASﾌｧｲﾙ ["_s;
        return not_found(head, paths.mas_path, 3);
    }
    return {};
}

Result<> check_files_report(AppData& data) {
    data.search.jump_pending = false;
    if (Result<> settled = settle_capacities(data.log.capacities); !settled.ok())
        return settled;
    if (!allocate_tables(data))
        return allocation_message(data.log.capacities);
    find_data_files_in_any_letter_case(data.settings.paths);
    return missing_file_message(data.settings.paths);
}

} // namespace ruskel
