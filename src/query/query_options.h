// SPDX-License-Identifier: MIT
#pragma once
// The command line of ruskel-query: global options, one subcommand, its options and arguments.

#include "citycode/status_filter.h"
#include "conditions/search_conditions.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

namespace ruskel {

struct QueryOptions {
    QString config_path; // --config FILE; empty = RUSKEL.CFG in the current folder
    QString command;     // load, modes, calls, qso, export, codes, pref, area, work,
                         // totals, confirmations
    QStringList arguments;

    // export only.
    QString export_format = QStringLiteral("adi"); // --format adi|adx|csv
    QString output_path;                           // -o FILE; empty = standard output
    bool force = false;                            // --force: FILE may be replaced
    QString encoding = QStringLiteral("utf-8");    // --encoding utf-8|cp932 (ADI and CSV)
    bool byte_order_mark = false;                  // --bom (CSV in UTF-8)
    QString station_call;                          // --station-call CALL: STATION_CALLSIGN
    QString operator_call;                         // --operator CALL: OPERATOR
    bool saved_conditions = false; // --saved-conditions: RUSKEL.INI's conditions apply

    // Whether any option of the callsign search's conditions was given.
    bool sets_contact_conditions() const {
        return call_search_item || date_relation || search_date || band_digit1 || band_digit2 ||
               mode_filter;
    }

    // totals and confirmations only.
    QString table_format = QStringLiteral("text"); // --format text|csv
    std::optional<int16_t> band;                   // confirmations --band N (1..16)

    // codes, pref and area only: --status all|not-worked|worked|not-confirmed|confirmed.
    std::optional<StatusFilter> status;

    // Search-condition overrides; unset keeps the value of the state file (or the default).
    std::optional<SearchItem> call_search_item; // --item call|code|gl|freq|name
    std::optional<DateRelation> date_relation;  // --date-relation before|on|after|any
    std::optional<QString> search_date;         // --date YYYY-MM-DD
    std::optional<int16_t> band_digit1;         // --band1 N (1..18)
    std::optional<int16_t> band_digit2;         // --band2 N (1..18)
    std::optional<QString> mode_filter;         // --mode TEXT
    // City-code search overrides.
    std::optional<std::array<int16_t, 5>> city_class;     // --classes 11111 (市 郡 区 町 村)
    std::optional<DeletedCitySelect> deleted_city_select; // --deleted all|valid|deleted
    std::optional<QString> reading_initial;               // --reading KANA
};

struct ParsedQuery {
    std::optional<QueryOptions> options; // empty when the command line is not usable
    QString error;                       // why, for the usage message
    QString information;                 // --help or --version: printed instead of a run
};

ParsedQuery parse_query_arguments(const QStringList& arguments);

// The whole usage text, printed for --help.
QString query_usage();

// What follows the line that says what is wrong with a command line: the synopsis and where the
// whole usage is.
QString usage_pointer();

// The refusal of a --date that cannot change the result, because the date relation in force
// (given, or from the state file) is 4, any date; empty when the date counts or none was given.
std::optional<QString> date_without_effect(const QueryOptions& options, DateRelation date_relation);

} // namespace ruskel
