// SPDX-License-Identifier: MIT
#include "text/text_fit.h"

#include "text/cp932.h"

#include <charconv>
#include <string>
#include <vector>

namespace ruskel {

namespace {

struct CharSpan {
    qsizetype start;
    int units;
    int width;
};

std::vector<CharSpan> char_spans(QStringView text) {
    std::vector<CharSpan> spans;
    spans.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size();) {
        int units = 1;
        const int width = cp932_char_width(text, i, &units);
        spans.push_back({i, units, width});
        i += units;
    }
    return spans;
}

QString fit_left(QStringView text, int width) {
    QString out;
    out.reserve(width);
    int used = 0;
    for (qsizetype i = 0; i < text.size() && used < width;) {
        int units = 1;
        const int w = cp932_char_width(text, i, &units);
        if (used + w > width)
            break; // only the first half would fit; the padding below puts a blank there
        out.append(text.sliced(i, units));
        used += w;
        i += units;
    }
    out.append(QString(width - used, u' '));
    return out;
}

QString fit_right(QStringView text, int width) {
    const std::vector<CharSpan> spans = char_spans(text);
    int used = 0;
    size_t first = spans.size();
    while (first > 0 && used + spans[first - 1].width <= width) {
        --first;
        used += spans[first].width;
    }
    // A character cut at the left edge leaves its second half, which becomes part of the
    // blanks in front.
    QString out(width - used, u' ');
    if (first < spans.size())
        out.append(text.sliced(spans[first].start));
    return out;
}

bool is_ascii_digit(QChar c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

QString fix_width(QStringView text, int width) {
    if (width > 0)
        return fit_left(text, width);
    if (width < 0)
        return fit_right(text, -width);
    return QString();
}

QStringView trim_blanks(QStringView text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.sliced(first, last - first);
}

double numeric_value(QStringView text) {
    return numeric_value_held(text).value_or(0.0);
}

std::optional<double> numeric_value_held(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    // Collect the leading number by hand: the library parsers would also take exponents,
    // "inf" and "nan", or depend on the locale's decimal point.
    std::string number;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-')
            number.push_back('-');
        ++i;
    }
    bool has_digit = false;
    for (; i < text.size() && is_ascii_digit(text[i]); ++i) {
        number.push_back(static_cast<char>(text[i].unicode()));
        has_digit = true;
    }
    if (i < text.size() && text[i] == u'.') {
        number.push_back('.');
        for (++i; i < text.size() && is_ascii_digit(text[i]); ++i) {
            number.push_back(static_cast<char>(text[i].unicode()));
            has_digit = true;
        }
    }
    if (!has_digit)
        return 0.0;
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value,
                                              std::chars_format::fixed);
    (void)end;
    if (error != std::errc())
        return std::nullopt; // out of the range of a double
    return value;
}

QString decimal(int64_t n) {
    return QString::number(n);
}

} // namespace ruskel
