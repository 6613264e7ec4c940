// SPDX-License-Identifier: MIT
#include "settings/config_file.h"

#include "settings/geometry.h"
#include "settings/state_file.h"
#include "text/cp932.h"
#include "text/line_break.h"
#include "text/text_fit.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace ruskel {

namespace {

constexpr qsizetype shortest_line = 5;
constexpr qsizetype fixed_value_length = 12; // the "$" form
constexpr int16_t key_detail_label_offset = 65;
constexpr int16_t key_qso_capacity = 90;
constexpr int16_t key_first_list_capacity = 91;
constexpr int16_t key_last_list_capacity = 96;
constexpr int16_t smallest_font_size = 1;
constexpr int16_t largest_font_size = 50;
constexpr int16_t smallest_label_offset = -100;
constexpr int16_t largest_label_offset = 200;

enum class Outcome { go_on, stop_silently, fatal };

struct Applied {
    Outcome outcome = Outcome::go_on;
    Failure report; // with Outcome::fatal
};

// The font group a key names: key 10 × (w + 1) + 2 × g − 1 is the font, the next the size.
struct FontKey {
    int window = 0;
    int group = 0;
    bool size = false;
};

std::optional<FontKey> font_key(int16_t key) {
    for (int w = 1; w <= window_count; ++w)
        for (int g = 1; g <= font_groups_of(w); ++g) {
            const int font = 10 * (w + 1) + 2 * g - 1;
            if (key == font || key == font + 1)
                return FontKey{w, g, key == font + 1};
        }
    return std::nullopt;
}

Failure font_number_report(int16_t font_count, const QString& value) {
    return {30, u"ﾌｫﾝﾄ番号最大 ["_s + decimal(font_count) + u"]に対してﾌｫﾝﾄ番号 ["_s + value +
                    u"]"_s + crlf() + u"が設定されました。(030)"_s};
}

Failure font_size_report(const QString& value) {
    return {31, u"ﾌｫﾝﾄｻｲｽﾞ範囲 [1～50]に対してﾌｫﾝﾄｻｲｽﾞ ["_s + value + u"]"_s + crlf() +
                    u"が設定されました。(031)"_s};
}

Failure too_large_report(const QString& cfg_path) {
    return {32, u"環境設定ﾌｧｲﾙ ["_s + cfg_path + u"]"_s + crlf() + u"が大きすぎます。"_s +
                    decimal(largest_settings_file) + u"ﾊﾞｲﾄ以下にして下さい。(032)"_s};
}

Applied fatal(Failure report) {
    return Applied{Outcome::fatal, std::move(report)};
}

Applied apply_font_key(const FontKey& k, int16_t n, const QString& value,
                       const ConfigTargets& targets) {
    FormLayoutRow& row = targets.form_layout.row(k.window);
    if (k.size) {
        if (n < smallest_font_size || n > largest_font_size)
            return fatal(font_size_report(value));
        row.group_size(k.group) = n;
        return {};
    }
    if (n < 1 || n > targets.fonts.font_count)
        return fatal(font_number_report(targets.fonts.font_count, value));
    row.group_font(k.group) = targets.fonts[n];
    return {};
}

void add_font(FontList& fonts, const QString& name) {
    if (fonts.font_count >= FontList::font_capacity)
        return;
    ++fonts.font_count;
    fonts[fonts.font_count] = name;
}

void set_marks(QString& marks, const QString& value) {
    if (value.size() == 4)
        marks = value;
}

// Keys whose value is a number held in 16 bits.
Applied apply_small_number(int16_t key, const QString& value, const ConfigTargets& targets) {
    const std::optional<double> held = numeric_value_held(value);
    const std::optional<int16_t> n = held ? round_to_int16(*held) : std::nullopt;
    if (!n)
        return Applied{Outcome::stop_silently, {}};
    if (const std::optional<FontKey> k = font_key(key))
        return apply_font_key(*k, *n, value, targets);
    if (key == key_detail_label_offset) {
        if (*n < smallest_label_offset || *n > largest_label_offset)
            return fatal(font_size_report(value));
        targets.detail_label_offset = *n;
        return {};
    }
    targets.city_list_capacity[static_cast<size_t>(key - key_first_list_capacity)] = *n;
    return {};
}

bool is_small_number_key(int16_t key) {
    return font_key(key).has_value() || key == key_detail_label_offset ||
           (key >= key_first_list_capacity && key <= key_last_list_capacity);
}

Applied apply_line(const CfgLine& line, const ConfigTargets& targets) {
    const QString& value = line.value;
    switch (line.key) {
    case 1:
        targets.paths.dbs_path = value;
        return {};
    case 2:
        targets.paths.dbr_path = value;
        return {};
    case 3:
        targets.paths.mas_path = value;
        return {};
    case 10:
        set_marks(targets.marks.status_marks1, value);
        return {};
    case 11:
        set_marks(targets.marks.status_marks2, value);
        return {};
    case 12:
        add_font(targets.fonts, value);
        return {};
    case key_qso_capacity: {
        const std::optional<double> held = numeric_value_held(value);
        const std::optional<int32_t> n = held ? round_to_int32(*held) : std::nullopt;
        if (!n)
            return Applied{Outcome::stop_silently, {}};
        targets.qso_capacity = *n;
        return {};
    }
    default:
        break;
    }
    if (is_small_number_key(line.key))
        return apply_small_number(line.key, value, targets);
    return {}; // a key the program does not know
}

} // namespace

QString config_text_of(QByteArrayView bytes) {
    static constexpr char byte_order_mark[] = "\xEF\xBB\xBF";
    if (bytes.startsWith(QByteArrayView(byte_order_mark, 3)))
        return QString::fromUtf8(bytes.sliced(3));
    const bool all_ascii =
        std::all_of(bytes.begin(), bytes.end(), [](char b) { return (b & 0x80) == 0; });
    if (!all_ascii) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return text;
    }
    return from_cp932(bytes);
}

CfgLine split_cfg_line(QStringView line) {
    if (line.size() < shortest_line || line[3] != u':')
        return CfgLine{};
    const std::optional<int16_t> key = round_to_int16(numeric_value(line.mid(1, 2)));
    CfgLine split;
    split.key = key.value_or(0);
    if (split.key <= 0)
        return CfgLine{};
    switch (line[0].unicode()) {
    case u'#':
        split.value = line.mid(4).toString();
        break;
    case u'%':
        split.value = line.mid(4, 1).toString();
        break;
    case u'$':
        split.value = line.mid(4, fixed_value_length)
                          .toString()
                          .leftJustified(fixed_value_length, u' ', true);
        break;
    default:
        break; // any other form: an empty value, and the key still applies
    }
    return split;
}

Result<> read_cfg(const QString& cfg_path, const ConfigTargets& targets) {
    // Only a plain file is read: a folder or a device at the path counts as no file.
    if (!QFileInfo(cfg_path).isFile())
        return {};
    QFile file(cfg_path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    const QByteArray bytes = read_settings_bytes(file);
    const bool read_whole = file.error() == QFileDevice::NoError;
    file.close();
    if (!read_whole)
        return {};
    if (bytes.size() > largest_settings_file)
        return too_large_report(cfg_path);
    for (const QString& text : text_file_lines(config_text_of(bytes))) {
        const CfgLine line = split_cfg_line(text);
        if (line.key <= 0)
            continue;
        const Applied applied = apply_line(line, targets);
        if (applied.outcome == Outcome::fatal)
            return applied.report;
        if (applied.outcome == Outcome::stop_silently)
            break;
    }
    return {};
}

} // namespace ruskel
