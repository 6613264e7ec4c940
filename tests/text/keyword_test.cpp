// SPDX-License-Identifier: MIT
#include "text/keyword.h"

#include <gtest/gtest.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>
#include <string>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

std::string shown(const QString& text) {
    return text.toStdString();
}

TEST(NormaliseKeyword, FullWidthToHalfWidthThenUpperCase) {
    const struct {
        const char* what;
        QString input;
        QString expected;
    } cases[] = {
        {"full-width letters and digits", u"ＪＡ１ａｂｃ"_s, u"JA1ABC"_s},
        {"half-width lower case", u"ja1abc/p"_s, u"JA1ABC/P"_s},
        {"full-width symbols", u"＊？／＃"_s, u"*?/#"_s},
        {"voiced kana", u"ガ"_s, u"ｶﾞ"_s},
        {"semi-voiced kana", u"パ"_s, u"ﾊﾟ"_s},
        {"vu", u"ヴ"_s, u"ｳﾞ"_s},
        {"small kana", u"ファイル"_s, u"ﾌｧｲﾙ"_s},
        {"wo and n", u"ヲン"_s, u"ｦﾝ"_s},
        {"base kana with combining mark", u"カ\u3099"_s, u"ｶﾞ"_s},
        {"half-width kana stay", u"ｶﾞｲ"_s, u"ｶﾞｲ"_s},
        {"hiragana unchanged", u"がっこう"_s, u"がっこう"_s},
        {"kanji unchanged", u"東京都"_s, u"東京都"_s},
        {"ideographic space to blank", u"JA1\u3000ABC"_s, u"JA1 ABC"_s},
        {"blanks kept", u" ja1 "_s, u" JA1 "_s},
        {"punctuation and marks to half-width", u"ー・「」、。゛゜"_s, u"ｰ･｢｣､｡ﾞﾟ"_s},
        {"a name with the prolonged sound mark", u"ジョー"_s, u"ｼﾞｮｰ"_s},
        {"signs code page 932 holds only full-width kept", u"￥│￠￡"_s, u"￥│￠￡"_s},
        {"kana without a half-width form kept", u"ヮヰヱヵヶ"_s, u"ヮヰヱヵヶ"_s},
        {"Greek letters upper-cased", u"αβ"_s, u"ΑΒ"_s},
        {"empty", QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shown(normalise_keyword(c.input)), shown(c.expected));
    }
}

// ICU's width transliterator restricted to the characters the keyword rule converts, followed
// by upper-casing, is an independent statement of the same rule.
QString icu_reference(char16_t c) {
    static const std::unique_ptr<icu::Transliterator> transliterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> t(icu::Transliterator::createInstance(
            icu::UnicodeString(u"[\\u3000\\uFF01-\\uFF5E\\u30A1-"
                               u"\\u30FC\\u3099\\u309A\\u3001\\u3002\\u300C\\u300D] "
                               u"Fullwidth-Halfwidth"),
            UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(t) : nullptr;
    }();
    if (!transliterator)
        return QString();
    // ICU leaves the spacing marks alone; their half-width forms are the marks of the
    // half-width kana.
    if (c == u'゛')
        return u"ﾞ"_s;
    if (c == u'゜')
        return u"ﾟ"_s;
    icu::UnicodeString text(c);
    transliterator->transliterate(text);
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length()).toUpper();
}

TEST(NormaliseKeyword, AgreesWithIcuOverTheKanaAndFullWidthBlocks) {
    ASSERT_FALSE(icu_reference(u'Ａ').isEmpty());
    for (char16_t c = 0x3000; c <= 0x30FF; ++c) {
        SCOPED_TRACE(static_cast<int>(c));
        EXPECT_EQ(shown(normalise_keyword(QStringView(&c, 1))), shown(icu_reference(c)));
    }
    for (char16_t c = 0xFF00; c <= 0xFFEF; ++c) {
        SCOPED_TRACE(static_cast<int>(c));
        EXPECT_EQ(shown(normalise_keyword(QStringView(&c, 1))), shown(icu_reference(c)));
    }
}

TEST(TextComparison, ExactAndIgnoringCase) {
    const struct {
        QString a;
        QString b;
        bool exact;
        bool ignoring_case;
    } cases[] = {
        {u"CW"_s, u"CW"_s, true, true},     {u"CW"_s, u"cw"_s, false, true},
        {u"SSB"_s, u"SSb"_s, false, true},  {u"FM"_s, u"FM "_s, false, false},
        {u"CW"_s, u"ＣＷ"_s, false, false}, {u"ｃｗ"_s, u"ＣＷ"_s, false, true},
        {u"ア"_s, u"ｱ"_s, false, false},    {u"あ"_s, u"ア"_s, false, false},
        {QString(), QString(), true, true}, {QString(), u"A"_s, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(shown(c.a) + " / " + shown(c.b));
        EXPECT_EQ(equals_exact(c.a, c.b), c.exact);
        EXPECT_EQ(equals_ignoring_case(c.a, c.b), c.ignoring_case);
    }
}

} // namespace
} // namespace ruskel
