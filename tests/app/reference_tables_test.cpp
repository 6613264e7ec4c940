// SPDX-License-Identifier: MIT
#include "app/init_data.h"
#include "app/reference_tables.h"

#include <gtest/gtest.h>

#include <string>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

// Checks the constant tables that fill_reference_tables builds and the state that init_data leaves
// in an AppData. One fixture fills a bare ReferenceTables; the other first puts stale values into
// an AppData and then runs init_data, so the test bodies only read results. The tables, windows
// and font groups are numbered from 1, so the last valid index equals the size. Texts are compared
// through a UTF-8 conversion, so that a failure prints the text itself.
std::string shown(const QString& text) {
    return text.toStdString();
}

class ReferenceTablesTest : public ::testing::Test {
protected:
    void SetUp() override { fill_reference_tables(m_tables); }
    ReferenceTables m_tables;
};

TEST_F(ReferenceTablesTest, BandLabelsKeepTheirBlanks) {
    // Stops the test on a wrong size, because the cases below read index 18, which is the last
    // entry of a table counted from 1.
    ASSERT_EQ(m_tables.band_label.size(), 18);
    const struct {
        int index;
        QString label;
    } cases[] = {
        {1, u"1.9MHz"_s},   {2, u"3.5/3.8MHz"_s}, {3, u"  7MHz"_s},    {4, u" 10MHz"_s},
        {10, u" 50MHz"_s},  {11, u"144MHz"_s},    {12, u"430MHz"_s},   {13, u"1.2GHz"_s},
        {14, u"2.4GMHz"_s}, {15, u"5.6GMHz"_s},   {16, u"全周波数"_s}, {17, u"枠表示"_s},
        {18, u"未表示"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(shown(m_tables.band_label[c.index]), shown(c.label));
    }
    // Entries 3 to 12 are padded on the left to six characters: two blanks for "  7MHz", one for "
    // 10MHz", none for "144MHz". For entries 5 to 9, which the cases above leave out, this loop is
    // the only check.
    for (int i = 3; i <= 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m_tables.band_label[i].size(), 6);
        EXPECT_TRUE(m_tables.band_label[i].endsWith(u"MHz"_s));
    }
}

TEST_F(ReferenceTablesTest, OnlyThreePrefectureNamesHaveFourCharacters) {
    ASSERT_EQ(m_tables.pref_name.size(), 47);
    EXPECT_EQ(shown(m_tables.pref_name[1]), "北海道");
    EXPECT_EQ(shown(m_tables.pref_name[10]), "東京都");
    EXPECT_EQ(shown(m_tables.pref_name[47]), "沖縄県");
    for (int i = 1; i <= 47; ++i) {
        SCOPED_TRACE(i);
        // The three four-character names are spelled out after the loop. The size counts UTF-16
        // units, one for each character here, so 東京都 gives 3 and not its nine UTF-8 bytes.
        const bool four = i == 11 || i == 26 || i == 46;
        EXPECT_EQ(m_tables.pref_name[i].size(), four ? 4 : 3);
    }
    EXPECT_EQ(shown(m_tables.pref_name[11]), "神奈川県");
    EXPECT_EQ(shown(m_tables.pref_name[26]), "和歌山県");
    EXPECT_EQ(shown(m_tables.pref_name[46]), "鹿児島県");
}

// init_data runs on a record that already holds values, as if a previous run had left them,
// so that every reset shows.
class InitDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int w = 1; w <= window_count; ++w) {
            FormLayoutRow& row = m_data.settings.form_layout.row(w);
            row.top = row.left = row.height = row.width = 1234;
            for (int g = 1; g <= font_group_count; ++g) {
                // Every group gets a font and a size, also those whose default is no font at all,
                // so the test can tell a cleared group from one that was skipped.
                row.group_font(g) = u"Old"_s;
                row.group_size(g) = 99;
            }
        }
        m_data.search.conditions.band_digit1 = 3;
        m_data.search.conditions.band_digit2 = 4;
        m_data.windows.log_visible = 1;
        m_data.log.modes.mode_count = 7;
        m_data.windows.progress.progress_text1 = u"x"_s;
        m_data.windows.progress.progress_text3 = u"y"_s;
        m_data.log.capacities.qso_capacity = 500;
        m_data.log.capacities.list_capacity(3) = 20;
        m_data.settings.detail_label_offset = 5;
        // Must stay last in the set-up, after the stale values. The folder ends in a slash, and
        // the expected paths hold just that one slash before the file name.
        init_data(m_data, u"/home/op/"_s);
    }
    AppData m_data;
};

TEST_F(InitDataTest, DefaultSizesPerWindowAndGroupInTheFourthFont) {
    // Rows are windows 1 to 5 and columns are groups 1 to 5, hence the minus one on both indexes:
    // window 3, group 3 is expected[2][2], which is 11. A zero marks a group without a default
    // font.
    const int16_t expected[window_count][font_group_count] = {
        {8, 11, 11, 8, 0}, {8, 11, 0, 0, 0}, {8, 8, 11, 0, 0}, {8, 11, 11, 8, 0}, {11, 11, 0, 0, 0},
    };
    for (int w = 1; w <= window_count; ++w) {
        for (int g = 1; g <= font_group_count; ++g) {
            SCOPED_TRACE(std::to_string(w) + "/" + std::to_string(g));
            const FormLayoutRow& row = m_data.settings.form_layout.row(w);
            const int16_t size = expected[w - 1][g - 1];
            EXPECT_EQ(row.group_size(g), size);
            EXPECT_EQ(default_font_size(w, g), size);
            // A group of size 0 must also have lost the name "Old"; the others take the fourth
            // font of the list.
            if (size == 0)
                EXPECT_TRUE(row.group_font(g).isEmpty());
            else
                EXPECT_EQ(shown(row.group_font(g)), shown(m_data.settings.font_list[4]));
        }
    }
}

TEST_F(InitDataTest, ResetsFlagsPositionsAndCounters) {
    for (int w = 1; w <= window_count; ++w) {
        SCOPED_TRACE(w);
        const FormLayoutRow& row = m_data.settings.form_layout.row(w);
        EXPECT_EQ(row.top, 0);
        EXPECT_EQ(row.left, 0);
        EXPECT_EQ(row.height, 0);
        EXPECT_EQ(row.width, 0);
    }
    // The band digits do not go back to zero: the stale 3 and 4 become 16 and 10.
    EXPECT_EQ(m_data.search.conditions.band_digit1, 16);
    EXPECT_EQ(m_data.search.conditions.band_digit2, 10);
    EXPECT_EQ(m_data.windows.log_visible, 0);
    EXPECT_EQ(m_data.log.modes.mode_count, 0);
    EXPECT_TRUE(m_data.windows.progress.progress_text1.isEmpty());
    EXPECT_TRUE(m_data.windows.progress.progress_text3.isEmpty());
    EXPECT_EQ(m_data.log.capacities.qso_capacity, 0);
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(m_data.log.capacities.list_capacity(k), 0) << k;
    EXPECT_EQ(m_data.settings.detail_label_offset, 0);
}

TEST_F(InitDataTest, FillsPathsAndTables) {
    EXPECT_EQ(shown(m_data.settings.paths.dbs_path), "/home/op/HAMLOG.DBS");
    EXPECT_EQ(shown(m_data.settings.paths.cfg_path), "/home/op/RUSKEL.CFG");
    EXPECT_EQ(m_data.settings.refs.band_label.size(), 18);
    EXPECT_EQ(m_data.settings.refs.pref_name.size(), 47);
    EXPECT_EQ(m_data.settings.font_list.font_count, 5);
    EXPECT_EQ(m_data.settings.marks.status_marks1.size(), 4);
}

} // namespace
} // namespace ruskel
