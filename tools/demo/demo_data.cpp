// SPDX-License-Identifier: MIT
#include "demo/demo_data.h"

#include "text/cp932.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <array>
#include <cstdint>
#include <random>

using namespace Qt::StringLiterals;

namespace ruskel::demo {

namespace {

using fixture::CityFixture;
using fixture::PackedFreq;
using fixture::QsoFixture;

// The default capacity of the city list is 750; a few slots stay free for the user's own
// additions when trying the program.
constexpr int max_cities = 720;

// A seeded generator whose numbers are the same on every platform: std::mt19937 is fully
// specified, the distributions of <random> are not, so they are not used.
class Dice {
public:
    explicit Dice(uint32_t seed) : m_engine(seed) {}
    int below(int n) { return static_cast<int>(m_engine() % static_cast<uint32_t>(n)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T, size_t N> const T& pick(const std::array<T, N>& items) {
        return items[static_cast<size_t>(below(static_cast<int>(N)))];
    }
    template <typename T> const T& pick(const std::vector<T>& items) {
        return items[static_cast<size_t>(below(static_cast<int>(items.size())))];
    }

private:
    std::mt19937 m_engine;
};

int prefecture_of(const QString& code) {
    bool ok = false;
    const int p = code.left(2).toInt(&ok);
    return ok ? p : 0;
}

// The call area of a prefecture, by the numbering of the place list.
char call_area_of(int p) {
    if (p == 1)
        return '8';
    if (p <= 7)
        return '7';
    if (p <= 9)
        return '0';
    if (p <= 17)
        return '1';
    if (p <= 21)
        return '2';
    if (p <= 27)
        return '3';
    if (p <= 30)
        return '9';
    if (p <= 35)
        return '4';
    if (p <= 39)
        return '5';
    return '6';
}

// Reading initials of the most common first characters of place names; others get a kana
// drawn from the character, so that every place has one.
QString reading_of(const QString& name) {
    static const QHash<QChar, QChar> initials = [] {
        const QString pairs =
            u"大お小お上か下し中な東ひ西に南み北き新し高た山や川か長な松ま福ふ佐さ岡お石い"
            u"白し三み千ち八や広ひ富と日ひ木き本も鹿か神か横よ札さ仙せ名な京き堺さ浜は静し"
            u"宮み青あ秋あ盛も水み宇う前ま熊く那な金か岐ぎ津つ奈な和わ鳥と徳と今い旭あ函は"
            u"室む釧く帯お夕ゆ岩い苫と稚わ美び芦あ江え赤あ紋も士し三み根ね滝た砂す深ふ登の"
            u"恵え伊だ石い安あ足あ厚あ網あ虻あ磯い有う浦う雨う枝え奥お亀か河か郡こ桜さ島し"
            u"清き田た武む八は平ひ府ふ町ま目め野の柳や吉よ立た龍た藤ふ鎌か相さ茅ち逗ず"_s;
        QHash<QChar, QChar> map;
        for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
            map.insert(pairs[i], pairs[i + 1]);
        return map;
    }();
    static const QString kana =
        u"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらわ"_s;
    if (name.isEmpty())
        return kana.left(1);
    const auto found = initials.constFind(name.front());
    if (found != initials.constEnd())
        return QString(*found);
    return QString(kana[name.front().unicode() % kana.size()]);
}

// text cut to at most max_bytes of code page 932.
QString fit_bytes(QString text, int max_bytes) {
    while (cp932_width(text) > max_bytes)
        text.chop(1);
    return text;
}

struct Station {
    QString call;
    QString name;
    int home = 0; // index into the workable places
};

struct Band {
    double low_mhz;
    double high_mhz;
    const char16_t* text; // the frequency as Turbo HAMLOG's text form writes it
    bool hf;
};

const std::array<Band, 15> bands = {{
    {1.810, 1.912, u"1.9", true},
    {3.500, 3.575, u"3.5", true},
    {7.000, 7.200, u"7", true},
    {10.100, 10.150, u"10", true},
    {14.000, 14.350, u"14", true},
    {18.068, 18.168, u"18", true},
    {21.000, 21.450, u"21", true},
    {24.890, 24.990, u"24", true},
    {28.000, 29.700, u"28", true},
    {50.000, 54.000, u"50", false},
    {144.000, 146.000, u"144", false},
    {430.000, 440.000, u"430", false},
    {1260.00, 1300.00, u"1200", false},
    {2400.00, 2450.00, u"2400", false},
    {5650.00, 5850.00, u"5600", false},
}};

// Six significant digits with the integer digits of the frequency before the point.
PackedFreq pack(double mhz) {
    uint8_t digits = 1;
    for (double limit = 10; mhz >= limit && digits < 6; limit *= 10)
        ++digits;
    double scale = 1;
    for (int i = digits; i < 6; ++i)
        scale *= 10;
    return PackedFreq{static_cast<uint32_t>(mhz * scale + 0.5), digits};
}

QString pick_mode(Dice& dice, const Band& band, int year) {
    std::vector<QString> modes = {u"CW"_s, u"SSB"_s};
    if (band.hf)
        modes.push_back(u"RTT"_s);
    if (!band.hf || band.low_mhz >= 28)
        modes.insert(modes.end(), {u"FM"_s, u"FM"_s});
    if (band.low_mhz < 200)
        modes.push_back(u"AM"_s);
    if (year >= 2017 && band.low_mhz < 200)
        modes.insert(modes.end(), {u"FT8"_s, u"FT8"_s});
    if (year >= 2019 && band.hf)
        modes.push_back(u"FT4"_s);
    if (year >= 2005 && (band.low_mhz == 144 || band.low_mhz == 430))
        modes.push_back(u"DV"_s);
    if (band.hf && year < 1990)
        modes.push_back(u"SSB"_s);
    return dice.pick(modes);
}

bool is_telegraphy(const QString& mode) {
    return mode == u"CW" || mode == u"RTT";
}

const std::array<const char16_t*, 20> given_names = {
    u"太郎", u"一郎", u"健二", u"誠",   u"浩", u"ﾀｶｼ",  u"ﾋﾛｼ",  u"Taro", u"Ken",  u"明",
    u"花子", u"洋子", u"ﾐﾂｵ",  u"Yuki", u"茂", u"正男", u"ｶｽﾞｵ", u"勇",   u"Mako", u"博之"};
const std::array<const char16_t*, 12> family_names = {u"佐藤", u"鈴木", u"高橋", u"田中",
                                                      u"伊藤", u"渡辺", u"山本", u"中村",
                                                      u"小林", u"加藤", u"吉田", u"山田"};
const std::array<const char16_t*, 12> remarks_first = {
    u"FB QSO TNX",   u"ﾘｸﾞ: IC-7300 100W", u"初QSO",       u"ｺﾝﾃｽﾄ",
    u"QRP 5W",       u"ANT: 3ele YAGI",    u"TS-830S 50W", u"ﾓｰﾋﾞﾙ運用",
    u"ALL JA ｺﾝﾃｽﾄ", u"ﾛｰｶﾙﾗｸﾞﾁｭｰ",        u"eQSL OK",     u"ANT: GP"};
const std::array<const char16_t*, 10> remarks_second = {u"次回もよろしく",
                                                        u"ｺﾝﾃﾞｨｼｮﾝ良好",
                                                        u"QSBあり",
                                                        u"雨の中ありがとう",
                                                        u"Eスポ",
                                                        u"LoTW",
                                                        u"QSL 直送",
                                                        u"",
                                                        u"",
                                                        u"ﾉｲｽﾞ多し"};
const std::array<const char*, 14> call_prefixes = {"JA", "JH", "JR", "JE", "JF", "JG", "JI",
                                                   "JJ", "JK", "JL", "JM", "JN", "JO", "JP"};

QString random_letters(Dice& dice, int count) {
    QString out;
    for (int i = 0; i < count; ++i)
        out.append(QChar(u'A' + dice.below(26)));
    return out;
}

// Places whose codes a contact may carry: cities, wards, counties and a few towns.
std::vector<int> workable_places(const std::vector<CityFixture>& cities) {
    std::vector<int> out;
    for (size_t i = 0; i < cities.size(); ++i) {
        const CityFixture& c = cities[i];
        if (c.mark == u"＊")
            continue;
        if (c.kind == '4' || c.kind == '5' || c.kind == '6' || i % 7 == 0)
            out.push_back(static_cast<int>(i));
    }
    return out;
}

std::vector<CityFixture> build_master_list(const std::vector<PlaceRow>& places, Dice& dice) {
    int city_rows = 0;
    for (const PlaceRow& row : places)
        city_rows += row.code.size() == 4 ? 1 : 0;
    const int kept_cities = std::min(city_rows, max_cities);

    std::vector<CityFixture> out;
    int city_index = 0;
    for (const PlaceRow& row : places) {
        const int p = prefecture_of(row.code);
        if (p < 1 || p > 47)
            continue;
        CityFixture c;
        c.code = row.code;
        c.full_name = row.prefecture + row.name;
        c.reading = reading_of(row.name);
        c.area = call_area_of(p);
        switch (row.code.size()) {
        case 4: {
            // Thin the cities evenly over the country to stay within the list's capacity.
            const int j = city_index++;
            if ((j + 1) * kept_cities / city_rows == j * kept_cities / city_rows)
                continue;
            c.kind = '4';
            if (dice.chance(1))
                c.mark = u"＊"_s;
            out.push_back(c);
            break;
        }
        case 5: {
            c.kind = '5';
            out.push_back(c);
            // Its towns and villages: the county code and a capital letter.
            QString stem = row.name;
            stem.chop(1); // 郡
            if (const qsizetype paren = stem.indexOf(u'('); paren >= 0)
                stem.truncate(paren);
            static const std::array<const char16_t*, 8> sides = {u"",   u"東", u"西", u"南",
                                                                 u"北", u"新", u"上", u"下"};
            const int towns = dice.between(1, 4);
            for (int t = 0; t < towns; ++t) {
                const bool village = dice.chance(22);
                CityFixture town;
                const QString name = QString::fromUtf16(sides[static_cast<size_t>(t * 3 % 8)]) +
                                     stem + (village ? u"村"_s : u"町"_s);
                town.code = row.code + QChar(u'A' + t);
                town.full_name = row.prefecture + name;
                town.kind = village ? '8' : '7';
                town.reading = reading_of(name);
                town.area = c.area;
                if (dice.chance(3))
                    town.mark = u"＊"_s;
                out.push_back(town);
            }
            break;
        }
        case 6:
            c.kind = '6';
            out.push_back(c);
            break;
        default:
            break;
        }
    }
    return out;
}

// The QTH as a contact's remarks would give it: the place name without the prefecture,
// wards with it.
QString place_name(const CityFixture& c) {
    if (c.kind == '6')
        return c.full_name;
    const int p = prefecture_of(c.code);
    return c.full_name.mid(p == 11 || p == 26 || p == 46 ? 4 : 3);
}

std::vector<Station> build_stations(Dice& dice, const std::vector<CityFixture>& cities,
                                    const std::vector<int>& workable) {
    std::vector<Station> out;
    for (int i = 0; i < 260; ++i) {
        Station s;
        s.home = dice.pick(workable);
        const QString prefix = QString::fromLatin1(dice.pick(call_prefixes));
        const int letters = prefix == u"JA" && dice.chance(40) ? 2 : 3;
        s.call = prefix + QChar(QLatin1Char(cities[static_cast<size_t>(s.home)].area)) +
                 random_letters(dice, letters);
        switch (dice.below(4)) {
        case 0:
            s.name = QString::fromUtf16(dice.pick(family_names)) +
                     QString::fromUtf16(dice.pick(given_names));
            break;
        default:
            s.name = QString::fromUtf16(dice.pick(given_names));
            break;
        }
        out.push_back(s);
    }
    return out;
}

QString grid_of(Dice& dice, char area) {
    static const QHash<char, QString> squares = {
        {'8', u"QN02"_s}, {'7', u"QM08"_s}, {'0', u"PM97"_s}, {'1', u"PM95"_s}, {'2', u"PM85"_s},
        {'3', u"PM74"_s}, {'9', u"PM86"_s}, {'4', u"PM64"_s}, {'5', u"PM63"_s}, {'6', u"PM53"_s}};
    return squares.value(area) + QChar(u'A' + dice.below(24)) + QChar(u'A' + dice.below(24));
}

QsoFixture make_contact(Dice& dice, const std::vector<CityFixture>& cities,
                        const std::vector<int>& workable, const Station& station) {
    QsoFixture q;
    const int year = dice.between(1975, 2024);
    const bool utc = year >= 2000 ? dice.chance(60) : dice.chance(15);
    q.on(year, dice.between(1, 12), dice.between(1, 28)).at(dice.below(24), dice.below(60), utc);

    int place = station.home;
    q.call = station.call;
    if (dice.chance(12)) {
        place = dice.pick(workable);
        const char area = cities[static_cast<size_t>(place)].area;
        if (area != station.call[2].toLatin1())
            q.portable = QString(QLatin1Char(area));
        else
            q.portable = u"P"_s;
    }
    const CityFixture& where = cities[static_cast<size_t>(place)];
    q.code = where.code;
    q.grid_locator = dice.chance(80) ? grid_of(dice, where.area) : QString();

    const Band& band = dice.pick(bands);
    const double mhz = band.low_mhz + (band.high_mhz - band.low_mhz) * dice.below(1000) / 1000.0;
    if (dice.chance(15)) {
        q.packed_freq.reset();
        q.freq_text = QString::fromUtf16(band.text);
    } else {
        q.packed_freq = pack(mhz);
    }
    q.mode = pick_mode(dice, band, year);
    q.name = station.name;

    static const std::array<uint8_t, 4> numbers = {59, 59, 57, 55};
    q.his_rst_number = dice.pick(numbers);
    q.my_rst_number = dice.pick(numbers);
    q.his_rst_char = is_telegraphy(q.mode) ? '9' : ' ';
    q.my_rst_char = q.his_rst_char;

    const int via = dice.below(100);
    q.qsl_via = via < 70 ? u"J"_s : via < 80 ? u"D"_s : via < 85 ? u"N"_s : u" "_s;
    const bool sent = (q.qsl_via == u"J" || q.qsl_via == u"D") && dice.chance(85);
    q.qsl_sent = sent ? u"*"_s : u" "_s;
    q.qsl_rcvd = sent && year < 2024 && dice.chance(65) ? u"*"_s : u" "_s;

    if (dice.chance(75)) {
        q.has_remarks = true;
        q.qth = fit_bytes(place_name(where), 28);
        q.remarks1 = fit_bytes(QString::fromUtf16(dice.pick(remarks_first)), 54);
        QString second = QString::fromUtf16(dice.pick(remarks_second));
        if (!q.portable.isEmpty())
            second = u"移動運用 "_s + second;
        q.remarks2 = fit_bytes(second, 54);
    }
    return q;
}

bool earlier(const QsoFixture& a, const QsoFixture& b) {
    auto key = [](const QsoFixture& q) {
        const int year = q.year_byte >= 128 ? 2000 + q.year_byte - 128 : 1900 + q.year_byte;
        return std::array<int, 5>{year, q.month, q.day, q.hour, q.minute_byte & 0x7F};
    };
    return key(a) < key(b);
}

} // namespace

std::vector<PlaceRow> parse_place_list(QStringView text) {
    std::vector<PlaceRow> rows;
    for (QStringView line : text.split(u'\n')) {
        const QList<QStringView> parts = line.trimmed().split(u' ', Qt::SkipEmptyParts);
        if (parts.size() != 3)
            continue;
        rows.push_back(PlaceRow{parts[0].toString(), parts[1].toString(), parts[2].toString()});
    }
    return rows;
}

QString place_list_name() {
    return QStringLiteral(RUSKEL_PLACE_LIST_NAME);
}

QString place_list_dir_from_program_dir() {
    return QStringLiteral(RUSKEL_PLACE_LIST_DIR_FROM_BIN);
}

QString find_place_list(const QString& program_dir) {
    const QDir dir(program_dir);
    for (const QString& candidate :
         {dir.filePath(place_list_name()),
          dir.filePath(place_list_dir_from_program_dir() + u'/' + place_list_name())}) {
        if (QFileInfo(candidate).isFile())
            return QDir::cleanPath(candidate);
    }
    return {};
}

QStringList hamlog_entries(const QString& folder) {
    static const QStringList names{u"HAMLOG.DBS"_s, u"HAMLOG.DBR"_s, u"HAMLOG.MAS"_s,
                                   u"HAMLOG.MST"_s};
    QStringList found;
    const QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries)
        if (names.contains(entry.toUpper()))
            found.append(entry);
    return found;
}

std::optional<std::vector<PlaceRow>> read_place_list(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString text = QString::fromUtf8(file.readAll());
    return parse_place_list(text);
}

DemoData make_demo_data(const std::vector<PlaceRow>& places, int contact_count) {
    Dice dice(19750401u);
    DemoData data;
    data.cities = build_master_list(places, dice);
    const std::vector<int> workable = workable_places(data.cities);
    if (workable.empty())
        return data;
    const std::vector<Station> stations = build_stations(dice, data.cities, workable);
    for (int i = 0; i < contact_count; ++i)
        data.qsos.push_back(make_contact(dice, data.cities, workable, dice.pick(stations)));
    std::stable_sort(data.qsos.begin(), data.qsos.end(), earlier);
    return data;
}

} // namespace ruskel::demo
