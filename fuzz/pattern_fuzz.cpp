// SPDX-License-Identifier: MIT
// The pattern matcher against a plain reference written from the pattern rules: for any pattern
// and target both must agree, and compiling and matching must stay within bounds.
#include "conditions/pattern.h"
#include "fuzz_input.h"

#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// Most characters come from the pattern language, so that lists, ranges and stars meet often.
QString from_alphabet(const QByteArray& bytes) {
    static const char16_t alphabet[] = u"AB01?*#[]!-Zｱ東\u3000\uFFFF";
    constexpr size_t letters = std::size(alphabet) - 1;
    QString text;
    for (char b : bytes)
        text.append(QChar(alphabet[static_cast<unsigned char>(b) % letters]));
    return text;
}

struct Element {
    enum Kind { character, any, digit, list, star } kind = character;
    char16_t ch = 0;
    bool negated = false;
    std::vector<std::pair<char16_t, char16_t>> ranges;

    bool takes(char16_t c) const {
        switch (kind) {
        case character:
            return c == ch;
        case any:
            return true;
        case digit:
            return c >= u'0' && c <= u'9';
        case list: {
            bool in = false;
            for (const auto& [low, high] : ranges)
                in = in || (c >= low && c <= high);
            return in != negated;
        }
        case star:
            break;
        }
        return false;
    }
};

// The rules as written: ? * # [list] [!list], "a-b" inside a list; nullopt when malformed.
std::optional<std::vector<Element>> parse(const QString& p) {
    std::vector<Element> out;
    for (qsizetype i = 0; i < p.size(); ++i) {
        Element e;
        const char16_t c = p[i].unicode();
        if (c == u'?') {
            e.kind = Element::any;
        } else if (c == u'#') {
            e.kind = Element::digit;
        } else if (c == u'*') {
            e.kind = Element::star;
        } else if (c == u'[') {
            e.kind = Element::list;
            qsizetype j = i + 1;
            if (j < p.size() && p[j] == u'!') {
                e.negated = true;
                ++j;
            }
            const qsizetype close = p.indexOf(u']', j);
            if (close < 0)
                return std::nullopt;
            while (j < close) {
                if (j + 2 < close && p[j + 1] == u'-') {
                    if (p[j] > p[j + 2])
                        return std::nullopt;
                    e.ranges.push_back({p[j].unicode(), p[j + 2].unicode()});
                    j += 3;
                } else {
                    e.ranges.push_back({p[j].unicode(), p[j].unicode()});
                    ++j;
                }
            }
            i = close;
        } else {
            e.ch = c;
        }
        out.push_back(e);
    }
    return out;
}

// Whole-text match by dynamic programming over (element, position).
bool reference_matches(const std::vector<Element>& elements, const QString& t) {
    const size_t m = elements.size();
    const size_t n = static_cast<size_t>(t.size());
    std::vector<std::vector<char>> can(m + 1, std::vector<char>(n + 1, 0));
    can[m][n] = 1;
    for (size_t i = m; i-- > 0;) {
        for (size_t j = n + 1; j-- > 0;) {
            const Element& e = elements[i];
            if (e.kind == Element::star)
                can[i][j] = can[i + 1][j] || (j < n && can[i][j + 1]);
            else
                can[i][j] =
                    j < n && e.takes(t[static_cast<qsizetype>(j)].unicode()) && can[i + 1][j + 1];
        }
    }
    return can[0][0];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ruskel::fuzz::FuzzInput input(data, size);
    const int pattern_length = input.byte() % 48;
    const QString all = from_alphabet(input.rest());
    const QString pattern = all.left(pattern_length);
    const QString target = all.mid(pattern_length).left(40);

    const ruskel::Pattern compiled(pattern);
    const std::optional<std::vector<Element>> elements = parse(pattern);
    if (compiled.is_valid() != elements.has_value())
        std::abort();
    const bool expected = elements && reference_matches(*elements, target);
    if (compiled.matches(target) != expected)
        std::abort();
    return 0;
}
