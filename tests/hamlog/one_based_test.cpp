// SPDX-License-Identifier: MIT
#include "hamlog/one_based.h"

#include <gtest/gtest.h>

#include <limits>

namespace ruskel {
namespace {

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
        EXPECT_DEATH(table[outside] = 1, "");
    }
    OneBased<int> never_allocated;
    EXPECT_DEATH(never_allocated[1] = 1, "");
}

} // namespace
} // namespace ruskel
