// A Result of a move-only value (a device, a renderer) gives it up whole, or the fallback with its reason kept.
#include "platform/core/Result.h"

#include <gtest/gtest.h>

#include <memory>

namespace ff {
namespace {

Result<std::unique_ptr<int>> Made(bool ok) {
    if (!ok) return Fail("no device here", true);
    return std::make_unique<int>(7);
}

TEST(Result, AMoveOnlyValueIsMovedOutOrTheFallbackGiven) {
    Result<std::unique_ptr<int>> made = Made(true);
    ASSERT_TRUE(made);
    std::unique_ptr<int> value = std::move(made).valueOr(nullptr);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(*value, 7);

    Result<std::unique_ptr<int>> failed = Made(false);
    std::unique_ptr<int> fallback = std::move(failed).valueOr(std::make_unique<int>(3));
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(*fallback, 3);
    // only the value moves: the reason stays for the message
    EXPECT_EQ(failed.error(), "no device here");
    EXPECT_TRUE(failed.notFound());
}

}  // namespace
}  // namespace ff
