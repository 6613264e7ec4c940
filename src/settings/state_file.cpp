// SPDX-License-Identifier: MIT
#include "settings/state_file.h"

#include "conditions/date_rules.h"
#include "settings/geometry.h"
#include "text/cp932.h"
#include "text/line_break.h"
#include "text/text_fit.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <array>
#include <optional>

using namespace Qt::StringLiterals;

namespace ruskel {

namespace {

struct Place {
    int16_t top;
    int16_t left;
    int16_t height;
    int16_t width;
};

// Windows 1..5: the callsign window top left, the detail window to its right, the city-code
// window below it and the condition dialog to the right of that.
constexpr std::array<Place, window_count> default_places{{
    {0, 0, 3390, 7275},
    {0, 7275, 2925, 7275},
    {3390, 6120, 3675, 5415},
    {3390, 0, 3735, 6120},
    {0, 0, 1464, 5112},
}};

qsizetype digits_from(QStringView text, qsizetype at) {
    qsizetype n = 0;
    while (at + n < text.size() && text[at + n] >= u'0' && text[at + n] <= u'9')
        ++n;
    return n;
}

// A number as the file holds it: a sign or none, then digits with a decimal point or none, or
// a point and digits ("12", "-3", "+1.", "1.5", ".5"); ASCII digits only.
bool is_decimal_number(QStringView field) {
    qsizetype at = 0;
    if (at < field.size() && (field[at] == u'+' || field[at] == u'-'))
        ++at;
    const qsizetype whole = digits_from(field, at);
    at += whole;
    qsizetype fraction = 0;
    if (at < field.size() && field[at] == u'.') {
        ++at;
        fraction = digits_from(field, at);
        at += fraction;
    }
    return whole + fraction > 0 && at == field.size();
}

// The values after line 1, read in file order: a number ends at a comma or at the end of its
// line, a text runs from its first non-blank character to the end of its line.
class ValueReader {
public:
    explicit ValueReader(QStringList lines) : m_lines(std::move(lines)) {}

    std::optional<int16_t> number() {
        if (m_line >= m_lines.size())
            return std::nullopt;
        const QString& line = m_lines[m_line];
        const qsizetype comma = line.indexOf(u',', m_column);
        const qsizetype end = comma < 0 ? line.size() : comma;
        const QString field = line.mid(m_column, end - m_column).trimmed();
        if (comma < 0)
            next_line();
        else
            m_column = comma + 1;
        return parse_number(field);
    }

    std::optional<QString> text() {
        if (m_line >= m_lines.size())
            return std::nullopt;
        QStringView rest = QStringView(m_lines[m_line]).mid(m_column);
        while (!rest.isEmpty() && rest.front() == u' ')
            rest = rest.mid(1);
        QString value = rest.toString();
        next_line();
        return value;
    }

private:
    void next_line() {
        ++m_line;
        m_column = 0;
    }

    static std::optional<int16_t> parse_number(const QString& field) {
        if (!is_decimal_number(field))
            return std::nullopt;
        const std::optional<double> value = numeric_value_held(field);
        if (!value)
            return std::nullopt; // too long to hold: outside 16 bits all the more
        return round_to_int16(*value);
    }

    QStringList m_lines;
    qsizetype m_line = 0;
    qsizetype m_column = 0;
};

// Reads every value after line 1 into targets; false at the first value that is missing or bad.
bool read_values(ValueReader& in, const StateFileTargets& t) {
    const auto number_into = [&in](int16_t& target) {
        const std::optional<int16_t> n = in.number();
        if (n)
            target = *n;
        return n.has_value();
    };
    const auto choice_into = [&number_into]<typename Choice>(Choice& target) {
        int16_t n = 0;
        if (!number_into(n))
            return false;
        target = choice_of_number<Choice>(n);
        return true;
    };
    const auto text_into = [&in](QString& target) {
        const std::optional<QString> s = in.text();
        if (s)
            target = *s;
        return s.has_value();
    };
    for (int w = 1; w <= window_count; ++w) {
        FormLayoutRow& row = t.form_layout.row(w);
        if (!number_into(row.top) || !number_into(row.left) || !number_into(row.height) ||
            !number_into(row.width))
            return false;
    }
    SearchConditions& c = t.conditions;
    if (!number_into(t.first_run_done) || !choice_into(c.city_search_method) ||
        !choice_into(c.call_search_item) || !choice_into(c.date_relation) ||
        !number_into(c.band_digit1) || !number_into(c.band_digit2) || !number_into(t.pref_index))
        return false;
    for (int i = 1; i <= 5; ++i)
        if (!number_into(c.city_class_of(i)))
            return false;
    int16_t log_visible = 0;
    if (!choice_into(c.deleted_city_select) || !text_into(c.search_date) ||
        !text_into(t.reading_initial) || !text_into(c.mode_filter) || !number_into(log_visible))
        return false;
    t.log_visible = log_visible;
    return true;
}

QString number_field(int16_t n) {
    return (n < 0 ? QString() : u" "_s) + decimal(n) + u" "_s;
}

QString place_line(const FormLayoutRow& row) {
    return number_field(row.top) + u","_s + number_field(row.left) + u","_s +
           number_field(row.height) + u","_s + number_field(row.width);
}

} // namespace

void default_setting(const StateFileTargets& targets, QStringView today,
                     int16_t pref_index_default) {
    for (int w = 1; w <= window_count; ++w) {
        FormLayoutRow& row = targets.form_layout.row(w);
        const Place& p = default_places[static_cast<size_t>(w - 1)];
        row.top = p.top;
        row.left = p.left;
        row.height = p.height;
        row.width = p.width;
    }
    targets.conditions = default_search_conditions(today);
    targets.pref_index = pref_index_default;
    targets.reading_initial = all_readings_text();
}

QByteArray read_settings_bytes(QFile& file) {
    constexpr qint64 most = largest_settings_file + 1;
    QByteArray bytes;
    // One byte more than the file holds shows where it ends.
    qint64 room = std::clamp<qint64>(file.size() + 1, 1, most);
    while (bytes.size() < most) {
        const qsizetype had = bytes.size();
        const qint64 want = std::min(room, most - had);
        bytes.resize(had + want);
        const qint64 got = file.read(bytes.data() + had, want);
        bytes.resize(had + std::max<qint64>(got, 0));
        if (got < want)
            break;           // the end of the file, or an error
        room = bytes.size(); // the file grew since its size was taken: twice the room
    }
    return bytes;
}

StateFileRead read_state_file(const QString& ini_path, const QString& title_long,
                              const StateFileTargets& targets, QStringView today,
                              int16_t pref_index_default) {
    QByteArray bytes;
    if (QFileInfo(ini_path).isFile()) {
        QFile file(ini_path);
        if (file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            bytes = read_settings_bytes(file);
    }
    if (bytes.size() > largest_settings_file) {
        default_setting(targets, today, pref_index_default);
        return StateFileRead::too_large;
    }
    if (bytes.isEmpty()) {
        default_setting(targets, today, pref_index_default);
        return StateFileRead::missing;
    }
    QStringList lines = text_file_lines(from_cp932(bytes));
    if (lines.first().compare(title_long, Qt::CaseInsensitive) != 0) {
        default_setting(targets, today, pref_index_default);
        return StateFileRead::other_version;
    }
    lines.removeFirst();
    ValueReader values(std::move(lines));
    if (!read_values(values, targets)) {
        default_setting(targets, today, pref_index_default);
        return StateFileRead::broken;
    }
    return StateFileRead::read;
}

QByteArray state_file_bytes(const QString& title_long, const StateFileSource& source) {
    const SearchConditions& c = source.conditions;
    QStringList lines{title_long};
    for (int w = 1; w <= window_count; ++w)
        lines.append(place_line(source.form_layout.row(w)));
    lines.append(u" 1"_s); // first_run_done: the next run shows no notice
    for (const int16_t n :
         {to_number(c.city_search_method), to_number(c.call_search_item),
          to_number(c.date_relation), c.band_digit1, c.band_digit2, source.pref_index})
        lines.append(number_field(n));
    for (int i = 1; i <= 5; ++i)
        lines.append(number_field(c.city_class_of(i)));
    lines.append(number_field(to_number(c.deleted_city_select)));
    lines.append(c.search_date);
    lines.append(source.reading_initial);
    lines.append(c.mode_filter);
    lines.append(number_field(source.log_visible));
    lines.append(QString());
    lines.append(QString());
    QString text;
    for (const QString& line : lines)
        text += line + crlf();
    return to_cp932(text);
}

} // namespace ruskel
