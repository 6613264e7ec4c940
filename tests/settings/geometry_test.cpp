// SPDX-License-Identifier: MIT
#include "settings/geometry.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace ruskel {
namespace {

TEST(RoundToInt16, HalvesGoToTheEvenNeighbourAndOverflowIsEmpty) {
    struct Case {
        double value;
        std::optional<int16_t> rounded;
    };
    // Rounding comes before the range check. 32767.5 goes to the even 32768, which no longer fits,
    // while -32768.5 goes to the even -32768, which does.
    const std::vector<Case> cases{
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {2.4999, 2},
        {32767.4, 32767},
        {32767.5, std::nullopt},
        {-32768.5, -32768},
        {-32769.0, std::nullopt},
        {99999.0, std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(round_to_int16(c.value), c.rounded);
    }
    EXPECT_EQ(round_to_int32(50000.5), 50000);
    // Three thousand million is above the 32-bit limit of 2147483647.
    EXPECT_EQ(round_to_int32(3e9), std::nullopt);
}

// Unlike round_to_int16, which gives nothing on overflow, layout_value always yields a number,
// held at 32767 or -32768. Halves still go to the even neighbour, so 7282.5 becomes 7282.
TEST(LayoutValue, AWindowBeyondSixteenBitsIsHeldAtTheLimit) {
    EXPECT_EQ(layout_value(-120.0), -120);
    EXPECT_EQ(layout_value(7282.5), 7282);
    EXPECT_EQ(layout_value(40000.0), 32767);
    EXPECT_EQ(layout_value(-40000.0), -32768);
}

TEST(ResizeRule, TheMinimumClientHeightIsAcceptedAndOneLessSnapsBack) {
    struct Case {
        ResizeRule rule;
        int client_height;
        bool accepted;
    };
    // Each form has its own minimum, 1600 and 2000, tested at the limit and one below it.
    const std::vector<Case> cases{
        {form1_resize_rule, 1599, false},
        {form1_resize_rule, 1600, true},
        {form4_resize_rule, 1999, false},
        {form4_resize_rule, 2000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.client_height);
        EXPECT_EQ(place_result_list(c.rule, c.client_height, 336).accepted, c.accepted);
    }
}

TEST(ResizeRule, ListButtonRowAndWindowHeightFollowTheClientHeight) {
    struct Case {
        ResizeRule rule;
        int client_height;
        int button_height;
        int list_height;
        int button_top;
    };
    // The first row works out with a list top of 867: 1600 − 867 − 336 − 60 − 60 = 277, and 1600 −
    // 336 − 60 = 1204. The third row implies a list top of 1080 for the other form.
    const std::vector<Case> cases{
        // client − list top − button height − 60 − 60, and client − button height − 60
        {form1_resize_rule, 1600, 336, 277, 1204},
        {form1_resize_rule, 2985, 336, 1662, 2589},
        {form4_resize_rule, 2000, 330, 470, 1610},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.client_height);
        const ListPlacement list = place_result_list(c.rule, c.client_height, c.button_height);
        // The placement figures mean something only for an accepted height, so the case ends here
        // otherwise.
        ASSERT_TRUE(list.accepted);
        EXPECT_EQ(list.list_height, c.list_height);
        EXPECT_EQ(list.button_top, c.button_top);
        // The list took its height: the buttons 60 below it, the window 60 + 405 below them,
        // which is the client height again plus the caption and frame.
        const ButtonRowPlacement row =
            place_button_row(c.rule.list_top + list.list_height, c.button_height);
        EXPECT_EQ(row.button_top, c.rule.list_top + list.list_height + 60);
        EXPECT_EQ(row.window_height, row.button_top + c.button_height + 465);
        // Both functions must agree. In the first row the buttons land at 867 + 277 + 60 = 1204
        // and the window is 1204 + 336 + 465 = 2005 high, which is 1600 + 405. A change to one
        // margin has to be made in both.
        EXPECT_EQ(row.window_height, c.client_height + 405);
    }
    // A list that rounded its height down to whole rows pulls the buttons up with it.
    EXPECT_EQ(place_button_row(867 + 270, 336).button_top, 1197);
}

TEST(StoreGeometry, RoundsEachFieldAndKeepsTheFonts) {
    FormLayoutRow row;
    // Font and size are set beforehand so that a store which replaced the whole row would show.
    row.group_font(1) = QStringLiteral("Courier");
    row.group_size(1) = 9;
    // The order is top, left, height, width, with height before width. 1502.5 goes down to the
    // even 1502 and 7275.5 up to the even 7276.
    store_geometry(row, WindowGeometry{-120.0, 1502.5, 3390.4, 7275.5});
    EXPECT_EQ(row.top, -120);
    EXPECT_EQ(row.left, 1502);
    EXPECT_EQ(row.height, 3390);
    EXPECT_EQ(row.width, 7276);
    EXPECT_EQ(row.group_font(1), QStringLiteral("Courier"));
    EXPECT_EQ(row.group_size(1), 9);
}

} // namespace
} // namespace ruskel
