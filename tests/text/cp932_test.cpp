// SPDX-License-Identifier: MIT
#include "text/cp932.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <initializer_list>
#include <memory>
#include <string>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

QByteArray bytes(std::initializer_list<unsigned char> values) {
    QByteArray out;
    for (const unsigned char v : values)
        out.append(static_cast<char>(v));
    return out;
}

std::string shown(const QString& text) {
    return text.toStdString();
}

struct DecodeCase {
    const char* what;
    QByteArray input;
    QString expected;
};

TEST(Cp932Decode, FieldsAreConvertedAndStrippedOfHalfWidthBlanks) {
    const DecodeCase cases[] = {
        {"blanks both sides", QByteArrayLiteral("  JA1ABC  "), u"JA1ABC"_s},
        {"only blanks", QByteArrayLiteral("     "), QString()},
        {"empty", QByteArray(), QString()},
        {"inner blank kept", QByteArrayLiteral(" A B "), u"A B"_s},
        {"full-width blank kept", bytes({0x81, 0x40, 'A', 0x81, 0x40, ' ', ' '}),
         u"\u3000A\u3000"_s},
        {"asterisk", bytes({0x81, 0x96}), u"＊"_s},
        {"half-width katakana", bytes({0xCC, 0xA7, 0xB2, 0xD9}), u"ﾌｧｲﾙ"_s},
        {"trail byte in the ASCII range", bytes({0x83, 0x5C, 0x20}), u"ソ"_s},
        {"kanji", bytes({0x93, 0x8C, 0x8B, 0x9E, 0x93, 0x73}), u"東京都"_s},
        {"backslash and tilde stay ASCII", QByteArrayLiteral("\\~"), u"\\~"_s},
        {"unused single byte", bytes({'A', 0x80, 'B'}), u"A\uFFFDB"_s},
        {"unused bytes 0xA0 and 0xFD..0xFF", bytes({0xA0, 0xFD, 0xFE, 0xFF}),
         u"\uFFFD\uFFFD\uFFFD\uFFFD"_s},
        {"lead byte at the end", bytes({'A', 0x82}), u"A\uFFFD"_s},
        {"lead byte before a blank", bytes({0x82, ' ', 'B'}), u"\uFFFD B"_s},
        {"lead byte before a control byte", bytes({0x82, 0x0D, 'B'}), u"\uFFFD\rB"_s},
        {"unassigned double-byte pair", bytes({0x85, 0x40, 'C'}), u"\uFFFDC"_s},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shown(decode(c.input)), shown(c.expected));
    }
}

TEST(Cp932Decode, FromCp932KeepsBlanks) {
    EXPECT_EQ(shown(from_cp932(QByteArrayLiteral(" A "))), " A ");
}

struct RoundTripCase {
    const char* what;
    QByteArray cp932;
    QString text;
};

TEST(Cp932RoundTrip, BothDirectionsAgree) {
    const RoundTripCase cases[] = {
        {"ASCII", QByteArrayLiteral("JA1ZZZ/1"), u"JA1ZZZ/1"_s},
        {"0x00", bytes({0x00}), QString(QChar(u'\0'))},
        {"0x5C is the backslash", bytes({0x5C}), u"\u005C"_s},
        {"0x7E is the tilde", bytes({0x7E}), u"\u007E"_s},
        {"wave dash row", bytes({0x81, 0x60}), u"\uFF5E"_s},
        {"full-width reverse solidus", bytes({0x81, 0x5F}), u"\uFF3C"_s},
        {"half-width katakana", bytes({0xB1, 0xDF, 0xA1}), u"ｱﾟ｡"_s},
        {"kanji", bytes({0x88, 0x9F}), u"亜"_s},
        {"NEC row 13", bytes({0x87, 0x40}), u"①"_s},
        {"IBM extension", bytes({0xFA, 0x40}), u"ⅰ"_s},
        {"user-defined area", bytes({0xF0, 0x40}), u"\uE000"_s},
        {"mixed", bytes({'7', 0x8E, 0xA9, 0x8E, 0xA1, 0x91, 0xCC}), u"7自治体"_s},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shown(from_cp932(c.cp932)), shown(c.text));
        EXPECT_EQ(to_cp932(c.text), c.cp932);
    }
}

TEST(Cp932RoundTrip, DuplicateCharactersEncodeToTheirWindowsBytes) {
    // Several characters sit both in the JIS rows and in the NEC or IBM extension rows; the
    // encoder must pick the bytes Windows writes.
    EXPECT_EQ(from_cp932(bytes({0x87, 0x90})), u"≒"_s);
    EXPECT_EQ(to_cp932(u"≒"_s), bytes({0x81, 0xE0}));
    EXPECT_EQ(from_cp932(bytes({0xEE, 0xF9})), u"￢"_s);
    EXPECT_EQ(to_cp932(u"￢"_s), bytes({0x81, 0xCA}));
    EXPECT_EQ(from_cp932(bytes({0xFA, 0x4A})), u"Ⅰ"_s);
    EXPECT_EQ(to_cp932(u"Ⅰ"_s), bytes({0x87, 0x54}));
}

TEST(Cp932RoundTrip, EveryDecodedDoubleByteCharacterEncodesBackToItself) {
    int mapped = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead >= 0xA0 && lead <= 0xDF)
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F)
                continue;
            const QByteArray pair =
                bytes({static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)});
            const QString text = from_cp932(pair);
            ASSERT_EQ(text.size(), 1) << lead << " " << trail;
            if (text[0] == QChar(u'\uFFFD'))
                continue;
            ++mapped;
            const QByteArray again = to_cp932(text);
            ASSERT_EQ(again.size(), 2) << lead << " " << trail;
            EXPECT_EQ(from_cp932(again), text) << lead << " " << trail;
        }
    }
    // JIS X 0208, NEC row 13, the NEC-selected and IBM extensions and the user-defined area:
    // some 9600 pairs decode. Far fewer means the table was not filled.
    EXPECT_GT(mapped, 9000);
}

// ICU's windows-31j converter asked about one pair on its own, with its default handling of a
// pair it cannot map: U+FFFD where it gives anything but one character.
QString icu_pair(UConverter* converter, const QByteArray& pair) {
    UChar out[4];
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(converter);
    const int32_t n = ucnv_toUChars(converter, out, 4, pair.constData(), 2, &status);
    if (U_FAILURE(status) || n != 1 || out[0] == 0x1A)
        return u"\uFFFD"_s;
    return QString(QChar(out[0]));
}

TEST(Cp932Decode, EveryDoubleByteCharacterDecodesAsIcuConvertsIt) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, void (*)(UConverter*)> converter(
        ucnv_open("windows-31j", &status), ucnv_close);
    ASSERT_FALSE(U_FAILURE(status));
    int differing = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead >= 0xA0 && lead <= 0xDF)
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F)
                continue;
            const QByteArray pair =
                bytes({static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)});
            const QString expected = icu_pair(converter.get(), pair);
            if (from_cp932(pair) != expected && ++differing <= 5)
                ADD_FAILURE() << std::hex << lead << " " << trail << ": " << shown(from_cp932(pair))
                              << " instead of " << shown(expected);
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST(Cp932Encode, CharactersOutsideCodePage932BecomeOneQuestionMark) {
    EXPECT_EQ(to_cp932(u"A\U0001F600B"_s), QByteArrayLiteral("A?B"));
    EXPECT_EQ(to_cp932(u"\u00A5"_s), QByteArrayLiteral("?"));
    EXPECT_EQ(to_cp932(u"\uFFFD"_s), QByteArrayLiteral("?"));
    EXPECT_EQ(to_cp932(u"\u00E9t\u00E9"_s), QByteArrayLiteral("?t?"));
    EXPECT_EQ(to_cp932(QString()), QByteArray());
}

TEST(Cp932Width, CountsBytesOfTheEncodedForm) {
    const struct {
        QString text;
        int width;
    } cases[] = {
        {QString(), 0},        {u"JA1ABC"_s, 6}, {u"ﾌｧｲﾙ"_s, 4},
        {u"全周波数"_s, 8},    {u"亜a"_s, 3},    {u"\u3000"_s, 2},
        {u"A\U0001F600"_s, 2}, {u"\u00A5"_s, 1}, {u"ＭＳ ゴシック"_s, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(shown(c.text));
        EXPECT_EQ(cp932_width(c.text), c.width);
        EXPECT_EQ(cp932_width(c.text), to_cp932(c.text).size());
    }
}

TEST(Cp932CharOfByte, SingleByteCharactersOnly) {
    const struct {
        unsigned char byte;
        char16_t expected;
    } cases[] = {
        {0x00, u'\0'},     {0x0D, u'\r'},     {0x41, u'A'},      {0x5C, u'\\'},
        {0x7E, u'~'},      {0x7F, u'\x7F'},   {0xA1, u'｡'},      {0xB1, u'ｱ'},
        {0xDF, u'ﾟ'},      {0x80, u'\uFFFD'}, {0x81, u'\uFFFD'}, {0x9F, u'\uFFFD'},
        {0xA0, u'\uFFFD'}, {0xE0, u'\uFFFD'}, {0xFC, u'\uFFFD'}, {0xFF, u'\uFFFD'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.byte));
        EXPECT_EQ(char_of_byte(c.byte).unicode(), c.expected);
    }
}

} // namespace
} // namespace ruskel
