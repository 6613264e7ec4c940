// SPDX-License-Identifier: MIT
// The result list box over its lines: only the lines on screen are built, whatever the count,
// and selection, keys and emptying behave as in a list box.
#include "ui/result_list.h"

#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTest>
#include <set>

using namespace Qt::StringLiterals;

namespace ruskel::testing {
namespace {

class ResultListTest : public ::testing::Test {
protected:
    ResultListTest() : list(nullptr) {
        list.resize(400, 120);
        list.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&list));
    }

    // count lines "line N" with the values N * 10; every row built is noted.
    void show_numbered(int32_t count) {
        list.lines().show_lines(
            count,
            [this](int32_t row) {
                built.insert(row);
                return u"line %1"_s.arg(row);
            },
            [](int32_t row) { return row * 10; });
    }

    ResultList list;
    std::set<int32_t> built;
};

TEST_F(ResultListTest, OnlyTheLinesOnScreenAreBuilt) {
    show_numbered(300000);
    QCoreApplication::processEvents();
    ASSERT_FALSE(built.empty()) << "the visible lines are painted";
    EXPECT_LT(built.size(), 100u);
    EXPECT_EQ(list.count(), 300000);
    built.clear();
    list.setCurrentRow(299999); // scrolled to on demand
    list.scrollTo(list.currentIndex());
    QCoreApplication::processEvents();
    EXPECT_TRUE(built.count(299999));
    EXPECT_LT(built.size(), 100u);
}

TEST_F(ResultListTest, LinesAndValuesAreThoseOfTheirRows) {
    show_numbered(3);
    EXPECT_EQ(list.lines().line(2), u"line 2"_s);
    EXPECT_EQ(list.model()->data(list.model()->index(1, 0)).toString(), u"line 1"_s);
    EXPECT_EQ(list.lines().value(2), 20);
    EXPECT_EQ(list.lines().value(3), -1) << "past the last line";
    list.lines().show_single(u"一致するコールサインは見つかりませんでした。"_s, -1);
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.lines().line(0), u"一致するコールサインは見つかりませんでした。"_s);
    EXPECT_EQ(list.lines().value(0), -1);
}

TEST_F(ResultListTest, OneLineIsSelectedAtATimeByProgramAndKeys) {
    show_numbered(5);
    list.setFocus();
    list.setCurrentRow(0);
    EXPECT_EQ(list.selected_value(), 0);
    QTest::keyClick(&list, Qt::Key_Down);
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.currentRow(), 2);
    EXPECT_EQ(list.selected_value(), 20);
    EXPECT_EQ(list.selectedItems().size(), 1);
    QTest::keyClick(&list, Qt::Key_End);
    EXPECT_EQ(list.selected_value(), 40);
}

TEST_F(ResultListTest, EmptyingAListWithASelectionReportsTheChange) {
    show_numbered(5);
    list.setCurrentRow(3);
    QSignalSpy changes(list.selectionModel(), &QItemSelectionModel::selectionChanged);
    list.clear();
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(list.count(), 0);
    EXPECT_FALSE(list.selected_value().has_value());
    EXPECT_EQ(list.currentRow(), -1);
}

} // namespace
} // namespace ruskel::testing
