// SPDX-License-Identifier: MIT
// The result of an operation that can fail: a value or a numbered message, never both.
#include "text/result.h"

#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;
using namespace ruskel;

namespace {

Result<int> halved(int n) {
    if (n % 2 != 0)
        return Failure{42, u"odd number (042)"_s};
    return n / 2;
}

Result<> checked(bool fine) {
    if (!fine)
        return Failure{7, u"not fine (007)"_s};
    return {};
}

TEST(Result, HoldsTheValueOrTheFailureWithItsNumber) {
    const Result<int> even = halved(8);
    ASSERT_TRUE(even.ok());
    EXPECT_TRUE(static_cast<bool>(even));
    EXPECT_EQ(even.value(), 4);
    EXPECT_TRUE(even.message().isEmpty());
    EXPECT_EQ(even.message_number(), 0);

    const Result<int> odd = halved(7);
    ASSERT_FALSE(odd.ok());
    EXPECT_FALSE(static_cast<bool>(odd));
    EXPECT_EQ(odd.message(), u"odd number (042)"_s);
    EXPECT_EQ(odd.message_number(), 42);
}

TEST(Result, WithoutAValueSucceedsByDefaultAndFailsOnlyWithAFailure) {
    EXPECT_TRUE(checked(true).ok());
    EXPECT_TRUE(checked(true).message().isEmpty());
    const Result<> failed = checked(false);
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(failed.message(), u"not fine (007)"_s);
    EXPECT_EQ(failed.message_number(), 7);
    // A failure without text (a write whose cause is unknown) is still a failure.
    const Result<> silent = Failure{};
    EXPECT_FALSE(silent.ok());
}

TEST(Result, HandsOverAValueThatCanOnlyBeMoved) {
    Result<std::unique_ptr<int>> made = std::make_unique<int>(5);
    ASSERT_TRUE(made.ok());
    const std::unique_ptr<int> taken = std::move(made).value();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, 5);
}

} // namespace
