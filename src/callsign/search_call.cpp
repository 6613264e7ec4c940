// SPDX-License-Identifier: MIT
#include "callsign/search_call.h"

#include "conditions/band_slot.h"
#include "conditions/date_rules.h"
#include "conditions/pattern.h"
#include "text/cp932.h"
#include "text/keyword.h"
#include "text/line_break.h"
#include "text/text_fit.h"

#include <algorithm>
#include <array>
#include <optional>

using namespace Qt::StringLiterals;

namespace ruskel {

namespace {

// Cities whose codes go on with two digits for their wards.
constexpr std::array<char16_t[5], 13> cities_with_wards{
    {u"0101", u"0601", u"1001", u"1101", u"1103", u"1201", u"2001", u"2201", u"2501", u"2701",
     u"3501", u"4001", u"4021"}};

bool is_city_with_wards(QStringView code) {
    return std::any_of(cities_with_wards.begin(), cities_with_wards.end(),
                       [code](const char16_t(&city)[5]) { return code == QStringView(city, 4); });
}

// County codes run from 01001 to 47005, compared by character code.
bool is_county_code(QStringView code) {
    return code.size() == 5 && code.compare(u"01001") >= 0 && code.compare(u"47005") <= 0;
}

// The band test as far as the two band choices decide it alone: every contact passes when
// either choice is all bands, none when both are beyond the bands; only otherwise does the
// contact's frequency count.
enum class BandRule : uint8_t { every_contact, no_contact, by_frequency };

BandRule band_rule_of(const SearchConditions& conditions) {
    if (conditions.call_search_item == SearchItem::freq)
        return BandRule::every_contact; // a search by frequency ignores the bands
    const int16_t first = conditions.band_digit1;
    const int16_t second = conditions.band_digit2;
    if (first == all_bands_label || second == all_bands_label)
        return BandRule::every_contact;
    if (first >= all_bands_label && second >= all_bands_label)
        return BandRule::no_contact;
    return BandRule::by_frequency;
}

bool is_wildcard(char16_t c) {
    return c == u'?' || c == u'*' || c == u'#' || c == u'[';
}

// The commonest keywords, tried on a field's stored bytes as they are: a whole callsign (no
// wildcard), a callsign's beginning followed by one "*", and "*" alone. Their plain characters
// are ASCII without a blank at either end.
struct PlainKeyword {
    enum class Form : uint8_t { none, whole, beginning, everything };
    Form form = Form::none;
    std::array<char, 32> capitals{}; // the plain characters, letters in capitals
    qsizetype size = 0;
};

PlainKeyword plain_keyword_of(QStringView keyword) {
    PlainKeyword plain;
    if (!keyword.isEmpty() &&
        std::all_of(keyword.begin(), keyword.end(), [](QChar c) { return c == u'*'; })) {
        plain.form = PlainKeyword::Form::everything;
        return plain;
    }
    const bool beginning = keyword.endsWith(u'*');
    const QStringView chars = beginning ? keyword.chopped(1) : keyword;
    if (chars.isEmpty() || chars.size() > qsizetype(plain.capitals.size()) ||
        chars.front() == u' ' || chars.back() == u' ')
        return plain;
    for (qsizetype i = 0; i < chars.size(); ++i) {
        const char16_t c = chars[i].unicode();
        if (c >= 0x80 || is_wildcard(c))
            return plain;
        plain.capitals[static_cast<size_t>(i)] = static_cast<char>(ascii_upper(c));
    }
    plain.size = chars.size();
    plain.form = beginning ? PlainKeyword::Form::beginning : PlainKeyword::Form::whole;
    return plain;
}

// The pattern test and the three condition tests, prepared once per search.
class ContactFilter {
public:
    ContactFilter(QStringView keyword, QStringView second_pattern,
                  const SearchConditions& conditions)
        : m_keyword(keyword, LetterCase::ignored), m_second(second_pattern),
          m_has_second(!second_pattern.isEmpty()), m_conditions(conditions),
          m_item(conditions.call_search_item),
          m_test_date(conditions.date_relation != DateRelation::any_date),
          m_band_rule(band_rule_of(conditions)),
          m_test_mode(!conditions.mode_filter.isEmpty() &&
                      conditions.mode_filter != all_modes_text()) {
        // A packed frequency has no bytes of its text, and a second pattern goes beside the
        // keyword: both take the general way.
        if (!m_has_second && m_item != SearchItem::freq)
            m_plain = plain_keyword_of(keyword);
    }

    bool passes(const QsoRecord& qso) const {
        if (!target_matches(qso))
            return false;
        if (m_test_date) {
            const FixedText<8> date = qso.date.decoded();
            if (!passes_date_test(date.view(), m_conditions.date_relation,
                                  m_conditions.search_date))
                return false;
        }
        if (m_band_rule == BandRule::no_contact)
            return false;
        if (m_band_rule == BandRule::by_frequency) {
            const FixedText<7> freq = qso.freq.decoded();
            if (!passes_band_test(freq.view(), m_conditions.band_digit1, m_conditions.band_digit2))
                return false;
        }
        if (m_test_mode) {
            const FixedText<3> mode = qso.mode.decoded();
            if (!passes_mode_test(mode.view(), m_conditions.mode_filter))
                return false;
        }
        return true;
    }

    // A search item outside 1..5 names no field, so no contact can match it.
    bool names_a_field() const { return m_item >= SearchItem::call && m_item <= SearchItem::name; }

private:
    bool target_matches(const QsoRecord& qso) const {
        switch (m_item) {
        case SearchItem::call:
            return matches(qso.call);
        case SearchItem::code:
            return matches(qso.code);
        case SearchItem::grid_locator:
            return matches(qso.grid_locator);
        case SearchItem::freq:
            return matches(qso.freq);
        default:
            return matches(qso.name);
        }
    }
    // The keyword's letters are capitals (the keyword is normalised), and the field's letters
    // count in either case: names, locators and codes are logged in both.
    template <typename Field> bool matches(const Field& field) const {
        if constexpr (requires { field.bytes(); }) {
            if (m_plain.form != PlainKeyword::Form::none)
                return matches_plain(field.bytes());
            if (const std::optional<bool> m = matches_ascii_bytes(field.bytes()))
                return *m;
        }
        const FixedText<Field::width> text = field.decoded();
        const QStringView target = text.trimmed();
        return m_keyword.matches(target) || (m_has_second && m_second.matches(target));
    }

    // A field of ASCII bytes (nearly every call, code and locator) is its own text, so it is
    // matched as stored, without the code page decoder: each byte is its character, read once
    // as it is and once with its letter in capitals for the keyword, whose letter case does
    // not count. None when a byte lies beyond ASCII: that field is decoded.
    std::optional<bool> matches_ascii_bytes(QByteArrayView bytes) const {
        constexpr qsizetype widest = 32;
        const qsizetype n = bytes.size();
        if (n > widest)
            return std::nullopt;
        std::array<char16_t, widest> as_stored;
        std::array<char16_t, widest> capitals;
        unsigned beyond_ascii = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            beyond_ascii |= b & 0x80u;
            as_stored[static_cast<size_t>(i)] = b;
            capitals[static_cast<size_t>(i)] =
                b >= 'a' && b <= 'z' ? static_cast<char16_t>(b - 'a' + 'A') : b;
        }
        if (beyond_ascii != 0)
            return std::nullopt;
        qsizetype first = 0;
        qsizetype last = n;
        while (first < last && as_stored[static_cast<size_t>(first)] == u' ')
            ++first;
        while (last > first && as_stored[static_cast<size_t>(last - 1)] == u' ')
            --last;
        const QStringView target(as_stored.data() + first, last - first);
        const QStringView folded(capitals.data() + first, last - first);
        return m_keyword.matches_either_form(target, folded) ||
               (m_has_second && m_second.matches_either_form(target, folded));
    }

    // The field's bytes without its blanks at either end are its text's: no code page 932
    // character begins or ends with the blank byte. A byte beyond ASCII is never one of the
    // keyword's plain characters, so a field holding one among them cannot match, and the
    // characters after a matched beginning are the star's, whatever they are.
    bool matches_plain(QByteArrayView bytes) const {
        if (m_plain.form == PlainKeyword::Form::everything)
            return true;
        const QByteArrayView text = trim_blank_bytes(bytes);
        if (m_plain.form == PlainKeyword::Form::whole ? text.size() != m_plain.size
                                                      : text.size() < m_plain.size)
            return false;
        unsigned difference = 0;
        for (qsizetype i = 0; i < m_plain.size; ++i)
            difference |= ascii_upper(static_cast<unsigned char>(text[i])) ^
                          static_cast<unsigned char>(m_plain.capitals[static_cast<size_t>(i)]);
        return difference == 0;
    }

    Pattern m_keyword;
    Pattern m_second;
    bool m_has_second;
    const SearchConditions& m_conditions;
    SearchItem m_item;
    bool m_test_date;
    BandRule m_band_rule;
    bool m_test_mode;
    PlainKeyword m_plain;
};

// The scan touches one or two cache lines of every contact and does little with most of them;
// asking for a contact a few rows ahead keeps the memory busy while the current one is tested.
// A prefetch never faults, so the rows after the end of the table are harmless.
void prefetch_ahead(const QsoRecord* qso) {
#if defined(__GNUC__)
    constexpr uintptr_t rows_ahead = 16;
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(qso) +
                                                     rows_ahead * sizeof(QsoRecord)));
#else
    (void)qso;
#endif
}

} // namespace

QString set_adrs_2nd(QStringView raw_keyword, SearchItem call_search_item) {
    if (call_search_item != SearchItem::code || raw_keyword.isEmpty())
        return {};
    if (is_city_with_wards(raw_keyword))
        return raw_keyword.toString() + u"##"_s;
    if (is_county_code(raw_keyword))
        return raw_keyword.toString() + u"[A-Z]"_s;
    return {};
}

QString call_hit_capacity_message(int32_t call_hit_capacity, QStringView cfg_path) {
    return u"検索一致ﾃﾞｰﾀ数が最大処理個数["_s + decimal(call_hit_capacity) +
           u"]を超えています。(101)"_s + crlf() + u"環境設定ﾌｧｲﾙ["_s + cfg_path.toString() +
           u"]の設定値を変更して下さい。"_s + crlf();
}

int searched_field_width(SearchItem call_search_item) {
    switch (call_search_item) {
    case SearchItem::call:
        return decltype(QsoRecord::call)::width;
    case SearchItem::code:
        return decltype(QsoRecord::code)::width;
    case SearchItem::grid_locator:
        return decltype(QsoRecord::grid_locator)::width;
    case SearchItem::freq:
        return decltype(QsoRecord::freq)::width;
    case SearchItem::name:
        return decltype(QsoRecord::name)::width;
    default:
        return 0;
    }
}

bool keyword_fits_field(QStringView keyword, SearchItem call_search_item) {
    const int width = searched_field_width(call_search_item);
    // A malformed pattern matches nothing and is searched as such; its length is not judged.
    const Pattern pattern(keyword);
    return width == 0 || !pattern.is_valid() || pattern.min_length() <= width;
}

void search_call(QStringView keyword, QStringView raw_keyword, const QsoTable& table,
                 int32_t qso_count, const SearchConditions& conditions, CallHitList& hits,
                 const std::function<void(const QString&)>& show_capacity_message,
                 QStringView cfg_path) {
    // adrs_2nd lives only for this search.
    const QString adrs_2nd = set_adrs_2nd(raw_keyword, conditions.call_search_item);
    hits.call_hit_count = 0;

    const ContactFilter filter(keyword, adrs_2nd, conditions);
    if (!filter.names_a_field())
        return;

    const int32_t capacity = hits.call_hit_capacity();
    const int32_t last = std::min(qso_count, table.size());
    int32_t count = 0;
    auto qso = table.begin();
    for (int32_t i = 1; i <= last; ++i, ++qso) {
        prefetch_ahead(&*qso);
        if (!filter.passes(*qso))
            continue;
        if (count + 1 > capacity) {
            if (show_capacity_message)
                show_capacity_message(call_hit_capacity_message(capacity, cfg_path));
            break;
        }
        ++count;
        hits.call_hit_index[count] = i;
    }
    hits.call_hit_count = count;
}

} // namespace ruskel
