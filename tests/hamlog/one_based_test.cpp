// SPDX-License-Identifier: MIT
#include "hamlog/one_based.h"
#include "support/resident_pages.h"

#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace ruskel {
namespace {

// Exercises the table whose rows run from 1 to its size: access outside the rows ends the process,
// a new table reads as empty without its memory being touched, allocating again clears old values,
// and a filled table stops at the first row its callback refuses. The memory tests count resident
// pages around a single write, so they check the counts before they read other rows.
TEST(OneBased, CountsFromOneAndStopsTheProgramOutsideItsRows) {
    OneBased<int> table(3);
    table[1] = 10;
    table[3] = 30;
    EXPECT_EQ(table[1] + table[3], 40);
    EXPECT_EQ(table.size(), 3);
    // Checked in every build, with or without asserts.
    for (int32_t outside :
         {0, 4, -1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}) {
        SCOPED_TRACE(outside);
        // The access runs in a child process, so the test goes on after it dies; the empty pattern
        // accepts whatever it prints. The smallest int32_t is among the indexes because taking 1
        // from it overflows.
        EXPECT_DEATH(table[outside] = 1, "");
    }
    OneBased<int> never_allocated;
    EXPECT_DEATH(never_allocated[1] = 1, "");
}

// Large enough that even a system that backs it with 2 MiB pages leaves most of it untouched.
constexpr int32_t many_rows = 4 * 1024 * 1024;

TEST(OneBased, ATableOfZeroValuedElementsTouchesOnlyThePagesOfTheRowsWritten) {
    OneBased<int32_t> table;
    table.allocate(many_rows);
    const size_t bytes = static_cast<size_t>(many_rows) * sizeof(int32_t);
    // Taking the address of row 1 reads nothing, so no page is resident yet. The table is 16 MiB:
    // with 2 MiB pages one write brings in an eighth of it, still below the quarter allowed
    // further down.
    EXPECT_EQ(test::resident_pages(&table[1], bytes), 0u);
    table[many_rows / 2] = 7;
    EXPECT_GE(test::resident_pages(&table[1], bytes), 1u);
    EXPECT_LT(test::resident_pages(&table[1], bytes), test::pages_of(bytes) / 4);
    EXPECT_EQ(table[many_rows / 2], 7);
    EXPECT_EQ(table[1], 0);
    EXPECT_EQ(table[many_rows], 0);
}

// A table of texts is taken from zeroed memory without constructing its elements, which is
// right only while an empty text is all zero bytes.
TEST(OneBased, AnEmptyTextIsAllZeroBytesAndATableOfTextsTouchesOnlyTheRowsSet) {
    const QString empty;
    std::array<unsigned char, sizeof(QString)> bytes;
    // Filled with ones first, so a zero found afterwards must have come from the copied QString.
    bytes.fill(0xFF);
    std::memcpy(bytes.data(), &empty, sizeof empty);
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](unsigned char b) { return b == 0; }));
    constexpr int32_t rows = 1024 * 1024;
    OneBased<QString> texts;
    texts.allocate(rows);
    const size_t table_bytes = static_cast<size_t>(rows) * sizeof(QString);
    EXPECT_EQ(test::resident_pages(&texts[1], table_bytes), 0u);
    texts[rows / 2] = QStringLiteral("1/2/3/");
    EXPECT_LT(test::resident_pages(&texts[1], table_bytes), test::pages_of(table_bytes) / 4);
    EXPECT_TRUE(texts[rows].isEmpty());
    EXPECT_EQ(texts[rows / 2], QStringLiteral("1/2/3/"));
}

TEST(OneBased, AllocatingAgainEmptiesEveryElement) {
    OneBased<int16_t> numbers;
    numbers.allocate(40000);
    // Row 40000 lies beyond the int16_t range, which limits the elements here but not the row
    // numbers. The second allocation has the same size and must still clear the 5.
    numbers[40000] = 5;
    numbers.allocate(40000);
    EXPECT_EQ(numbers[40000], 0);
    OneBased<QString> texts;
    texts.allocate(3);
    texts[2] = QStringLiteral("JA1ZZZ");
    texts.allocate(3);
    EXPECT_TRUE(texts[2].isEmpty());
    EXPECT_EQ(numbers.allocations(), 2);
    EXPECT_EQ(texts.allocations(), 2);
}

TEST(OneBased, AFilledTableHoldsEachRowAsMadeAndStopsFillingAtTheFirstFailure) {
    OneBased<QString> table;
    std::vector<int32_t> asked;
    // Makes a callback that accepts rows up to last_good. It notes the row before judging it, so
    // the refused row is in asked too. last_good is copied because the callback outlives this
    // call.
    const auto fill_until = [&asked](int32_t last_good) {
        return [&asked, last_good](int32_t k, QString& row) {
            asked.push_back(k);
            if (k > last_good)
                return false;
            row = QString::number(k * 10);
            return true;
        };
    };
    EXPECT_TRUE(table.allocate_filled(4, fill_until(4)));
    EXPECT_EQ(asked, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(table[4], QStringLiteral("40"));

    asked.clear();
    EXPECT_FALSE(table.allocate_filled(5, fill_until(2)));
    // Row 3 is asked for and refused, and rows 4 and 5 are not asked for. The table keeps its full
    // size of 5, with the rows from the refused one on left empty.
    EXPECT_EQ(asked, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(table.size(), 5);
    EXPECT_EQ(table[2], QStringLiteral("20"));
    for (int32_t k : {3, 4, 5})
        EXPECT_TRUE(table[k].isEmpty()) << k;
    // The allocation whose filling failed counts as well.
    EXPECT_EQ(table.allocations(), 2);
}

} // namespace
} // namespace ruskel
