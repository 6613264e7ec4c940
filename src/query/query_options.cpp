// SPDX-License-Identifier: MIT
#include "query/query_options.h"

#include "conditions/search_conditions.h"
#include "ruskel_version.h"

#include <QRegularExpression>
#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

struct Choice {
    QStringView name;
    int16_t value;
};

constexpr std::array item_choices{
    Choice{u"call", search_item::call}, Choice{u"code", search_item::code},
    Choice{u"gl", search_item::grid_locator}, Choice{u"freq", search_item::freq},
    Choice{u"name", search_item::name}};
constexpr std::array relation_choices{
    Choice{u"before", date_relation::on_or_before}, Choice{u"on", date_relation::on_day},
    Choice{u"after", date_relation::on_or_after}, Choice{u"any", date_relation::any_date}};

template <size_t N>
std::optional<int16_t> choice_value(const std::array<Choice, N>& choices, const QString& text) {
    for (const Choice& c : choices)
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

bool is_date_text(const QString& text) {
    static const QRegularExpression pattern(u"^\\d{4}-\\d{2}-\\d{2}$"_s);
    return pattern.match(text).hasMatch();
}

bool known_command(const QString& command) {
    return command == u"load"_s || command == u"modes"_s || command == u"calls"_s ||
           command == u"qso"_s;
}

// Expected positional arguments per command.
int argument_count(const QString& command) {
    if (command == u"calls"_s || command == u"qso"_s)
        return 1;
    return 0;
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
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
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
                return failure(u"--date takes a date written YYYY-MM-DD"_s);
            options.search_date = value;
        } else if (arg == u"--band1"_s || arg == u"--band2"_s) {
            const std::optional<int16_t> band = band_value(value);
            if (!band)
                return failure(arg + u" takes a band number from 1 to 18"_s);
            (arg == u"--band1"_s ? options.band_digit1 : options.band_digit2) = band;
        } else if (arg == u"--mode"_s) {
            options.mode_filter = value;
        } else {
            return failure(u"unknown option "_s + arg);
        }
    }
    if (options.command.isEmpty())
        return failure(u"no command given"_s);
    if (!known_command(options.command))
        return failure(u"unknown command "_s + options.command);
    if (options.arguments.size() != argument_count(options.command))
        return failure(options.command + u": wrong number of arguments"_s);
    return ParsedQuery{options, {}, {}};
}

QString query_usage() {
    return uR"(usage: ruskel-query [--config FILE] COMMAND [OPTIONS] [ARGUMENTS]
       ruskel-query --help | --version

Reads HAMLOG.DBS, HAMLOG.DBR and HAMLOG.MAS (or the files RUSKEL.CFG names) in the
current folder, read-only, and prints what Ruskel Browser would show. Writes no file.

commands:
  load              table counts: qso_count, mode_count, city_raw_count, city_count,
                    kind_count1 .. kind_count6
  modes             the distinct modes of the log, one per line
  calls KEYWORD     the callsign search: column header, then one line per hit
                    (exit status 1 when nothing matches)
  qso N             the sixteen detail texts of contact N, one per line

search conditions (default: those saved in RUSKEL.INI, else the program's defaults):
  --item call|code|gl|freq|name        what the keyword is matched against
  --date-relation before|on|after|any  date condition, with --date
  --date YYYY-MM-DD
  --band1 N, --band2 N                 band choices 1..18 (16 = all bands)
  --mode TEXT                          mode condition ("全ﾓｰﾄﾞ" = all modes)

  --help                               this text, on standard output
  --version                            the version

exit status: 0 success, 1 nothing found, 2 the files cannot be loaded, 64 bad command line
)"_s;
}

} // namespace ruskel
