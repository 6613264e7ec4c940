// SPDX-License-Identifier: MIT
#include "query/query_options.h"

#include "conditions/search_conditions.h"
#include "export/export_fields.h"
#include "ruskel_version.h"

#include <QDate>
#include <QRegularExpression>
#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

template <typename Value> struct Choice {
    QStringView name;
    Value value;
};
template <typename Value> Choice(QStringView, Value) -> Choice<Value>;

constexpr std::array item_choices{
    Choice{u"call", SearchItem::call}, Choice{u"code", SearchItem::code},
    Choice{u"gl", SearchItem::grid_locator}, Choice{u"freq", SearchItem::freq},
    Choice{u"name", SearchItem::name}};
constexpr std::array relation_choices{
    Choice{u"before", DateRelation::on_or_before}, Choice{u"on", DateRelation::on_day},
    Choice{u"after", DateRelation::on_or_after}, Choice{u"any", DateRelation::any_date}};
constexpr std::array deleted_choices{Choice{u"all", DeletedCitySelect::all},
                                     Choice{u"valid", DeletedCitySelect::valid},
                                     Choice{u"deleted", DeletedCitySelect::deleted}};

template <typename Value, size_t N>
std::optional<Value> choice_value(const std::array<Choice<Value>, N>& choices,
                                  const QString& text) {
    for (const Choice<Value>& c : choices)
        if (c.name == text)
            return c.value;
    return std::nullopt;
}

std::optional<int16_t> band_value(const QString& text) {
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 1 || n > 18)
        return std::nullopt;
    return static_cast<int16_t>(n);
}

// A day of the calendar written YYYY-MM-DD: 2020-13-45 has the form but is no day, and a search
// by it would quietly compare the contacts with a date that cannot occur.
bool is_date_text(const QString& text) {
    static const QRegularExpression pattern(u"^\\d{4}-\\d{2}-\\d{2}$"_s);
    return pattern.match(text).hasMatch() && QDate::fromString(text, u"yyyy-MM-dd"_s).isValid();
}

// Five flags of 0 and 1: 市, 郡, 区, 町, 村.
std::optional<std::array<int16_t, 5>> class_flags(const QString& text) {
    if (text.size() != 5)
        return std::nullopt;
    std::array<int16_t, 5> flags{};
    for (qsizetype i = 0; i < 5; ++i) {
        if (text[i] != u'0' && text[i] != u'1')
            return std::nullopt;
        flags[static_cast<size_t>(i)] = text[i] == u'1' ? 1 : 0;
    }
    return flags;
}

// The commands and the least and most positional arguments each takes.
struct CommandShape {
    QStringView name;
    qsizetype least;
    qsizetype most;
};
constexpr std::array command_shapes{
    CommandShape{u"load", 0, 0},   CommandShape{u"modes", 0, 0},
    CommandShape{u"calls", 1, 1},  CommandShape{u"qso", 1, 1},
    CommandShape{u"export", 0, 1}, // the keyword is optional
    CommandShape{u"codes", 1, 1},  CommandShape{u"pref", 1, 1},
    CommandShape{u"area", 1, 1},   CommandShape{u"work", 1, 1},
    CommandShape{u"totals", 0, 0}, CommandShape{u"confirmations", 0, 0}};

const CommandShape* shape_of(const QString& command) {
    for (const CommandShape& shape : command_shapes)
        if (shape.name == command)
            return &shape;
    return nullptr;
}

bool known_command(const QString& command) {
    return shape_of(command) != nullptr;
}

// Whether a command takes this many positional arguments.
bool argument_count_fits(const QString& command, qsizetype count) {
    const CommandShape* shape = shape_of(command);
    return shape && count >= shape->least && count <= shape->most;
}

// A call as ADIF's String fields take it: ASCII letters, digits and "/", one character at least.
bool is_call_text(const QString& call) {
    static const QRegularExpression pattern(u"^[A-Z0-9/]+$"_s);
    return pattern.match(call).hasMatch();
}

bool is_export_format(const QString& text) {
    return text == u"adi"_s || text == u"adx"_s || text == u"csv"_s;
}

bool prints_table(const QString& command) {
    return command == u"totals"_s || command == u"confirmations"_s;
}

bool is_table_format(const QString& text) {
    return text == u"text"_s || text == u"csv"_s;
}

bool is_city_search(const QString& command) {
    return command == u"codes"_s || command == u"pref"_s || command == u"area"_s;
}

// A band position of the work table: a band slot 1..15, or 16 for every band.
std::optional<int16_t> band_position_value(const QString& text) {
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 1 || n > 16)
        return std::nullopt;
    return static_cast<int16_t>(n);
}

// --format: its values depend on the command, which may come after it.
std::optional<QString> format_misfit(const QString& command, const QString& format) {
    if (format.isEmpty())
        return std::nullopt;
    if (command == u"export"_s && !is_export_format(format))
        return u"--format of export takes adi, adx or csv"_s;
    if (prints_table(command) && !is_table_format(format))
        return u"--format of "_s + command + u" takes text or csv"_s;
    if (command != u"export"_s && !prints_table(command))
        return u"--format is an option of export, totals and confirmations only"_s;
    return std::nullopt;
}

ParsedQuery failure(QString why) {
    return ParsedQuery{std::nullopt, std::move(why), {}};
}

ParsedQuery information(QString text) {
    return ParsedQuery{std::nullopt, {}, std::move(text)};
}

} // namespace

ParsedQuery parse_query_arguments(const QStringList& arguments) {
    QueryOptions options;
    QString export_only; // the last option given that only export takes
    QString format;      // --format as given
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == u"--force"_s || arg == u"--bom"_s) {
            (arg == u"--force"_s ? options.force : options.byte_order_mark) = true;
            export_only = arg;
            continue;
        }
        if (arg == u"--saved-conditions"_s) {
            options.saved_conditions = true;
            export_only = arg;
            continue;
        }
        if (arg == u"-o"_s) {
            if (i + 1 >= arguments.size())
                return failure(arg + u" needs a value"_s);
            options.output_path = arguments[++i];
            export_only = arg;
            continue;
        }
        if (!arg.startsWith(u"--"_s) || arg == u"--"_s) {
            if (options.command.isEmpty())
                options.command = arg;
            else
                options.arguments.append(arg);
            continue;
        }
        if (arg == u"--help"_s)
            return information(query_usage());
        if (arg == u"--version"_s)
            return information(u"ruskel-query "_s + QString::fromUtf16(program_version));
        if (i + 1 >= arguments.size())
            return failure(arg + u" needs a value"_s);
        const QString value = arguments[++i];
        if (arg == u"--config"_s) {
            options.config_path = value;
        } else if (arg == u"--item"_s) {
            if (!(options.call_search_item = choice_value(item_choices, value)))
                return failure(u"--item takes call, code, gl, freq or name"_s);
        } else if (arg == u"--date-relation"_s) {
            if (!(options.date_relation = choice_value(relation_choices, value)))
                return failure(u"--date-relation takes before, on, after or any"_s);
        } else if (arg == u"--date"_s) {
            if (!is_date_text(value))
                return failure(u"--date takes a day of the calendar written YYYY-MM-DD"_s);
            options.search_date = value;
        } else if (arg == u"--band1"_s || arg == u"--band2"_s) {
            const std::optional<int16_t> band = band_value(value);
            if (!band)
                return failure(arg + u" takes a band number from 1 to 18"_s);
            (arg == u"--band1"_s ? options.band_digit1 : options.band_digit2) = band;
        } else if (arg == u"--mode"_s) {
            options.mode_filter = value;
        } else if (arg == u"--classes"_s) {
            if (!(options.city_class = class_flags(value)))
                return failure(u"--classes takes five digits 0 or 1 (市 郡 区 町 村)"_s);
        } else if (arg == u"--deleted"_s) {
            if (!(options.deleted_city_select = choice_value(deleted_choices, value)))
                return failure(u"--deleted takes all, valid or deleted"_s);
        } else if (arg == u"--reading"_s) {
            options.reading_initial = value;
        } else if (arg == u"--format"_s) {
            format = value;
        } else if (arg == u"--status"_s) {
            if (!(options.status = status_filter_named(value)))
                return failure(
                    u"--status takes all, not-worked, worked, not-confirmed or confirmed"_s);
        } else if (arg == u"--band"_s) {
            if (!(options.band = band_position_value(value)))
                return failure(u"--band takes a band number from 1 to 16 (16 = all bands)"_s);
        } else if (arg == u"--encoding"_s) {
            if (value != u"utf-8"_s && value != u"cp932"_s)
                return failure(u"--encoding takes utf-8 or cp932"_s);
            options.encoding = value;
            export_only = arg;
        } else if (arg == u"--station-call"_s || arg == u"--operator"_s) {
            const QString call = narrowed_call(value).trimmed().toUpper();
            if (!is_call_text(call))
                return failure(arg + u" takes a call of ASCII letters, digits and /"_s);
            (arg == u"--station-call"_s ? options.station_call : options.operator_call) = call;
            export_only = arg;
        } else {
            return failure(u"unknown option "_s + arg);
        }
    }
    if (options.command.isEmpty())
        return failure(u"no command given"_s);
    if (!known_command(options.command))
        return failure(u"unknown command "_s + options.command);
    if (!argument_count_fits(options.command, options.arguments.size()))
        return failure(options.command + u": wrong number of arguments"_s);
    if (!export_only.isEmpty() && options.command != u"export"_s)
        return failure(export_only + u" is an option of export only"_s);
    if (const std::optional<QString> misfit = format_misfit(options.command, format))
        return failure(*misfit);
    if (!format.isEmpty())
        (options.command == u"export"_s ? options.export_format : options.table_format) = format;
    if (options.status && !is_city_search(options.command))
        return failure(u"--status is an option of codes, pref and area only"_s);
    if (options.band && options.command != u"confirmations"_s)
        return failure(u"--band is an option of confirmations only"_s);
    const bool csv = options.export_format == u"csv"_s;
    if (options.byte_order_mark && (!csv || options.encoding != u"utf-8"_s))
        return failure(u"--bom is for CSV in UTF-8 only"_s);
    if (options.encoding == u"cp932"_s && options.export_format == u"adx"_s)
        return failure(u"--encoding cp932 is for ADI and CSV: ADX is always UTF-8"_s);
    if (csv && !(options.station_call.isEmpty() && options.operator_call.isEmpty()))
        return failure(u"--station-call and --operator are for ADIF (adi, adx), not CSV"_s);
    return ParsedQuery{options, {}, {}};
}

QString usage_pointer() {
    return u"usage: ruskel-query [--config FILE] COMMAND [OPTIONS] [ARGUMENTS]"_s + u'\n' +
           u"'ruskel-query --help' lists the commands and options."_s;
}

std::optional<QString> date_without_effect(const QueryOptions& options,
                                           DateRelation date_relation) {
    if (!options.search_date || date_relation != DateRelation::any_date)
        return std::nullopt;
    return u"--date "_s + *options.search_date +
           u" has no effect: the date relation in force is any (無条件); give --date-relation "
           u"before, on or after with it"_s;
}

QString query_usage() {
    return uR"(usage: ruskel-query [--config FILE] COMMAND [OPTIONS] [ARGUMENTS]
       ruskel-query --help | --version

Reads HAMLOG.DBS, HAMLOG.DBR and HAMLOG.MAS (or the files RUSKEL.CFG names) in the
current folder, read-only, and prints what Ruskel Browser would show. Writes no file but
the one that export -o names.

commands:
  load              table counts: qso_count, mode_count, city_raw_count, city_count,
                    kind_count1 .. kind_count6
  modes             the distinct modes of the log, one per line
  calls KEYWORD     the callsign search: column header, then one line per hit
                    (exit status 1 when nothing matches)
  qso N             the sixteen detail texts of contact N, one per line
  codes PATTERN     the city-code search by code pattern, as the city-code window lists
                    it: the band header in two lines, then one line per hit (or the
                    no-match line)
  pref N            the same for the entries of prefecture N (1..47)
  area DIGIT        the same for the entries of call area DIGIT (0..9)
  work CODE         the work-table row of CODE: its confirmed and worked marks (16
                    characters each, in double quotes) and the modes worked with it
    --status all|not-worked|worked|not-confirmed|confirmed
                           codes, pref and area list only the places of that status in
                           band column 1 (--band1, a band 1..16)
  totals            award totals: for each class of place (city, county, ward, town,
                    village, all, prefecture) and each band (1.9M .. 5.6G, all) the
                    number of places worked and confirmed, counted as the marks of
                    codes '*' under the same options
  confirmations     for each place confirmed under the conditions, the first contact
                    that confirms it (code, name, call, date, time, band, mode), in
                    code order (exit status 1 when there is none)
    --band N               the band 1..15 of the confirmations, 16 = any (the default)
    --format text|csv      totals and confirmations: an aligned table (the default) or
                           CSV (RFC 4180) with a header line
  export [KEYWORD]  every contact of the log, in log order, as ADIF or CSV; with a keyword
                    or condition options only the contacts calls would list under them
                    (exit status 1 when nothing matches; the export is written all the
                    same). Standard error tells how many were written: "ruskel-query:
                    exported N of M contacts"
    --format adi|adx|csv   ADIF (ADI, the default, or ADX) or CSV
    -o FILE                write FILE, whole or not at all, instead of standard output
                           (never a HAMLOG data file, a device or through a broken link)
    --force                let -o replace an existing file
    --saved-conditions     start from the conditions saved in RUSKEL.INI, as calls does,
                           instead of every contact
    --encoding utf-8|cp932 the text encoding of ADI and CSV (default utf-8; cp932 for
                           Japanese Windows programs; ADX is always UTF-8)
    --bom                  start a UTF-8 CSV file with the byte order mark (for Excel)
    --station-call CALL    STATION_CALLSIGN on every ADIF record (the call you operated)
    --operator CALL        OPERATOR on every ADIF record

search conditions (default: those saved in RUSKEL.INI, else the program's defaults; for
export the program's defaults, which take every contact, unless --saved-conditions):
  --item call|code|gl|freq|name        what the keyword is matched against
  --date-relation before|on|after|any  date condition, with --date
  --date YYYY-MM-DD
  --band1 N, --band2 N                 band choices 1..18 (16 = all bands)
  --mode TEXT                          mode condition ("全ﾓｰﾄﾞ" = all modes)
  --classes 11111                      city classes 市 郡 区 町 村 searched (1 = on)
  --deleted all|valid|deleted          all places, valid ones only, deleted ones only
  --reading KANA                       the reading initial ("全読" = every reading)
  A date condition rebuilds the work table before a city-code command.

  --help                               this text, on standard output
  --version                            the version

exit status: 0 success (for codes, pref and area also the no-match line), 1 nothing found
or a message such as (421) or (438) on standard error, 2 the files cannot be loaded or
RUSKEL.INI holds a condition outside its range, 3 the export file or standard output cannot
be written or a text does not fit code page 932, 64 bad command line
)"_s;
}

} // namespace ruskel
