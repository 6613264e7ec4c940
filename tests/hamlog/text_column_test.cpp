// SPDX-License-Identifier: MIT
#include "hamlog/text_column.h"
#include "support/resident_pages.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace ruskel::testing {
namespace {

// Reads every row of the column back as texts.
std::vector<QString> rows_of(const TextColumn& column) {
    // Rows are numbered from 1, so the loop runs up to and including size(), and a column without
    // rows gives an empty vector.
    std::vector<QString> out;
    for (int32_t k = 1; k <= column.size(); ++k)
        out.push_back(column[k]);
    return out;
}

// Each case lists the sets in the order they are made and the three rows expected at the end. A
// row that no step names must read back empty, as row 2 does in the first case.
TEST(TextColumn, EveryRowReadsBackTheTextLastSetInIt) {
    struct Step {
        int32_t row;
        QString text;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<QString> rows;
    };
    const std::vector<Case> cases{
        {"rows set in order, one left empty",
         {{1, u"東京都千代田区"_s}, {3, u"FB QSO"_s}},
         {u"東京都千代田区"_s, QString(), u"FB QSO"_s}},
        {"rows set out of order",
         {{3, u"c"_s}, {1, u"a"_s}, {2, u"ｶﾅ"_s}},
         {u"a"_s, u"ｶﾅ"_s, u"c"_s}},
        {"a row set again keeps only its new text, its neighbours stay",
         {{1, u"first"_s}, {2, u"second"_s}, {1, u"again"_s}, {2, QString()}},
         {u"again"_s, QString(), QString()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextColumn column;
        column.allocate(3);
        for (const Step& s : c.steps)
            column[s.row] = s.text;
        // A null QString equals an empty one here, so QString() stands for a row never set as well
        // as for one set to an empty text.
        EXPECT_EQ(rows_of(column), c.rows);
    }
}

TEST(TextColumn, AllocatingDiscardsTheTextsAndReleasingGivesEverythingBack) {
    TextColumn column;
    EXPECT_FALSE(column.allocated());
    column.allocate(2);
    column[2] = u"QTH"_s;
    // Row 2 still holds a text at this point, so the four empty rows below show that a second
    // allocate drops it and does not carry it over.
    column.allocate(4);
    EXPECT_TRUE(column.allocated());
    EXPECT_EQ(rows_of(column), (std::vector<QString>(4)));
    column.release();
    EXPECT_FALSE(column.allocated());
    EXPECT_EQ(column.size(), 0);
}

TEST(TextColumn, TextsStayWhenTheBlockIsShrunkAfterFilling) {
    TextColumn column;
    column.allocate(300);
    // The texts come to 1,392 UTF-16 units (9 of 3, 90 of 4 and 201 of 5), far below the 19,200
    // asked for, so the shrink has spare room to give back.
    column.reserve_text(300 * 64);
    for (int32_t k = 1; k <= 300; ++k)
        column.set(k, QString::number(k) + u"番地"_s);
    column.shrink_text();
    EXPECT_EQ(column[1], u"1番地"_s);
    EXPECT_EQ(column[300], u"300番地"_s);
}

TEST(TextColumn, ARowTakesTheTextOfAnotherRowWhileTheBlockGrows) {
    TextColumn column;
    column.allocate(3);
    column[1] = u"神奈川県横浜市"_s;
    // Row 2 takes its text from row 1 and row 3 from row 2, so a text damaged in the first copy is
    // carried on and shows in the comparison.
    for (int32_t k = 2; k <= 3; ++k)
        column[k] = column.view(k - 1); // the block grows while the text is read from it
    EXPECT_EQ(rows_of(column), (std::vector<QString>(3, u"神奈川県横浜市"_s)));
}

TEST(TextColumn, ACopyKeepsItsTextsWhenTheOriginalChanges) {
    TextColumn column;
    column.allocate(2);
    column[1] = u"札幌市"_s;
    TextColumn copy = column;
    // The original is first given a longer text, 5 characters for 3, and then released. A copy
    // that still used its storage would fail on one of the two.
    column[1] = u"大阪府堺市"_s;
    column.release();
    EXPECT_EQ(rows_of(copy), (std::vector<QString>{u"札幌市"_s, QString()}));
}

TEST(TextColumn, ARowSetFromCodePageBytesHoldsTheirText) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QString text;
    };
    const std::vector<Case> cases{
        {"ASCII", QByteArrayLiteral("FB QSO"), u"FB QSO"_s},
        {"kanji and half-width kana", QByteArrayLiteral("\x8E\x44\x96\x79\xB6\xC5"), u"札幌ｶﾅ"_s},
        {"a lone lead byte at the end", QByteArrayLiteral("A\x8E"), u"A\uFFFD"_s},
        {"no bytes", QByteArray(), QString()},
    };
    TextColumn column;
    column.allocate(static_cast<int32_t>(cases.size()));
    // The vector counts from 0 and the column from 1, hence i + 1. In the second case six bytes
    // make four characters: two bytes for each kanji, one for each kana.
    for (size_t i = 0; i < cases.size(); ++i)
        column.set_decoded(static_cast<int32_t>(i + 1), cases[i].bytes);
    column.shrink_text();
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(column[static_cast<int32_t>(i + 1)], cases[i].text) << cases[i].name;
}

TEST(TextColumn, ATextLongerThanARowHoldsIsCut) {
    TextColumn column;
    column.allocate(1);
    column[1] = QString(TextColumn::max_length + 5, u'x');
    EXPECT_EQ(column.view(1).size(), TextColumn::max_length);
}

// Large enough that even a system that backs it with 2 MiB pages leaves most of it untouched.
constexpr int32_t many_rows = 4 * 1024 * 1024;

TEST(TextColumn, RowsNeverSetTouchNoPage) {
    TextColumn column;
    // The count starts before the allocation, so faults caused by allocating are included.
    const long faults_before = test::minor_faults();
    column.allocate(many_rows); // 24 MiB of rows
    column.set(many_rows, u"JR2ZZZ");
    EXPECT_TRUE(column.view(many_rows / 2).isEmpty());
    // Taken before the last row is read back. The 4,194,304 rows of 6 bytes fill 6,144 pages of 4
    // KiB, so the limit of 600 is under a tenth of them.
    const long faults = test::minor_faults() - faults_before;
    EXPECT_EQ(column.view(many_rows), u"JR2ZZZ");
    // Written with its rows cleared, the column would have faulted in more than 6,000 pages.
    EXPECT_LT(faults, 600);
}

} // namespace
} // namespace ruskel::testing
