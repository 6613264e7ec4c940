// SPDX-License-Identifier: MIT
// What the settings start from before any file is read: the built-in fonts, the mark sets and
// the default paths of the data and settings files.
#include "settings/data_paths.h"
#include "settings/fonts_and_marks.h"

#include <gtest/gtest.h>

#include <string>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

std::string shown(const QString& text) {
    return text.toStdString();
}

TEST(BuiltInFonts, FiveBuiltInFontsWithRoomForTheConfiguration) {
    const FontList fonts = built_in_fonts();
    ASSERT_EQ(fonts.size(), FontList::font_capacity);
    ASSERT_EQ(fonts.font_count, 5);
    EXPECT_EQ(fonts[1], u"Terminal"_s);
    // Full-width Ｍ and Ｓ, then one half-width blank.
    EXPECT_EQ(fonts[2], u"\uFF2D\uFF33 \uFF30ゴシック"_s);
    EXPECT_EQ(fonts[3], u"\uFF2D\uFF33 \uFF30明朝"_s);
    EXPECT_EQ(fonts[4], u"\uFF2D\uFF33 ゴシック"_s);
    EXPECT_EQ(fonts[5], u"\uFF2D\uFF33 明朝"_s);
    for (int i = 6; i <= FontList::font_capacity; ++i)
        EXPECT_TRUE(fonts[i].isEmpty()) << i;
}

TEST(StatusMarks, MarkSets) {
    const StatusMarks marks = default_status_marks();
    EXPECT_EQ(marks.status_marks1, u"\u00D7\u25A1\u25A0\u25C7"_s);
    EXPECT_EQ(marks.status_marks2, u"\u00D7\u25CB\u25CF\u25C7"_s);
}

TEST(DefaultPaths, OneSeparatorBetweenDirectoryAndName) {
    const struct {
        QString dir;
        QString prefix;
    } cases[] = {
        {u"/home/op/log"_s, u"/home/op/log/"_s},
        {u"/home/op/log/"_s, u"/home/op/log/"_s},
        {u"/"_s, u"/"_s},
        {u"/mnt/ハムログ"_s, u"/mnt/ハムログ/"_s},
        {QString(), QString()}, // relative to the current directory
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(shown(c.dir));
        const DataPaths paths = default_paths(c.dir);
        EXPECT_EQ(shown(paths.dbs_path), shown(c.prefix + u"HAMLOG.DBS"_s));
        EXPECT_EQ(shown(paths.dbr_path), shown(c.prefix + u"HAMLOG.DBR"_s));
        EXPECT_EQ(shown(paths.mas_path), shown(c.prefix + u"HAMLOG.MAS"_s));
        EXPECT_EQ(shown(paths.ini_path), shown(c.prefix + u"RUSKEL.INI"_s));
        EXPECT_EQ(shown(paths.cfg_path), shown(c.prefix + u"RUSKEL.CFG"_s));
        EXPECT_FALSE(paths.dbs_path.contains(u"//"_s));
    }
}

} // namespace
} // namespace ruskel
