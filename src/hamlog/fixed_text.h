// SPDX-License-Identifier: MIT
#pragma once
// A text of fixed width, held inline: a shorter value is padded on the right with half-width
// blanks, a longer one is cut to the width (the width counts characters). A contact's fields are
// decoded into these, on the stack, when something reads them.

#include <QString>
#include <QStringView>
#include <algorithm>
#include <array>

namespace ruskel {

template <int N> class FixedText {
public:
    static constexpr int width = N;

    FixedText() { m_chars.fill(u' '); }
    explicit FixedText(QStringView value) { assign(value); }

    void assign(QStringView value) {
        const int n = static_cast<int>(std::min<qsizetype>(value.size(), N));
        std::copy_n(value.utf16(), n, m_chars.begin());
        std::fill(m_chars.begin() + n, m_chars.end(), u' ');
    }
    FixedText& operator=(QStringView value) {
        assign(value);
        return *this;
    }
    // Sets the value by writing it straight into the field: write(chars) puts at most N code
    // units at chars and returns how many it put; the rest of the field is blanked.
    template <typename Write> void write_in_place(Write write) {
        const int n = std::min(static_cast<int>(write(m_chars.data())), N);
        std::fill(m_chars.begin() + n, m_chars.end(), u' ');
    }

    // The whole field, blanks included.
    QStringView view() const& { return QStringView(m_chars.data(), N); }
    // A view of a text about to go away would dangle: keep the text in a variable first.
    QStringView view() const&& = delete;
    QString text() const { return view().toString(); }
    // The value without its leading and trailing half-width blanks.
    QStringView trimmed() const&& = delete;
    QStringView trimmed() const& {
        int first = 0;
        int last = N;
        while (first < last && m_chars[first] == u' ')
            ++first;
        while (last > first && m_chars[last - 1] == u' ')
            --last;
        return QStringView(m_chars.data() + first, last - first);
    }

    bool operator==(const FixedText&) const = default;

private:
    std::array<char16_t, N> m_chars;
};

} // namespace ruskel
