// SPDX-License-Identifier: MIT
// The fixed-column lists need a font where a full-width character is exactly two columns, and
// the design places need 15 twips per pixel at 96 dpi.
#include "ui/fonts.h"
#include "ui/twips.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

struct FontCase {
    QString name;
    QString family;
};

TEST(ProgramFont, MapsProgramNamesToColumnKeepingFonts) {
    const FontCase cases[] = {
        {u"ＭＳ ゴシック"_s, u"IPAGothic"_s}, {u"ＭＳ Ｐゴシック"_s, u"IPAGothic"_s},
        {u"Terminal"_s, u"IPAGothic"_s},      {u"ＭＳ 明朝"_s, u"IPAMincho"_s},
        {u"ＭＳ Ｐ明朝"_s, u"IPAMincho"_s},   {u"ＭＳ ゴシック体でない名前"_s, u"IPAGothic"_s},
    };
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        for (double points : {7.5, 8.0, 9.0, 9.75, 10.5, 11.0}) {
            SCOPED_TRACE(points);
            const QFont font = program_font(c.name, points);
            EXPECT_EQ(QFontInfo(font).family(), c.family);
            EXPECT_DOUBLE_EQ(font.pointSizeF(), points);
            const QFontMetricsF metrics(font);
            const double half = metrics.horizontalAdvance(u"A"_s);
            EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(u"あ"_s), 2 * half);
            EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(u"ｱ"_s), half);
            EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(u"JA1ABC 都市"_s), 11 * half);
        }
    }
}

TEST(Twips, ConvertsAtTheScreenResolution) {
    EXPECT_DOUBLE_EQ(logical_dpi(), 96.0);
    EXPECT_EQ(twips_to_pixels(7155, 96.0), 477);
    EXPECT_EQ(twips_to_pixels(345, 96.0), 23);
    EXPECT_EQ(twips_to_pixels(7, 96.0), 0);
    EXPECT_EQ(twips_to_pixels(8, 96.0), 1);
    EXPECT_EQ(twips_to_pixels(1440, 120.0), 120);
    EXPECT_EQ(pixels_to_twips(477, 96.0), 7155);
    EXPECT_EQ(twips_rect(60, 345, 7155, 3015, 96.0), QRect(4, 23, 477, 201));
}

} // namespace
} // namespace ruskel
