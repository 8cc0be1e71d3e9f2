/*
 * Pins down how a Result tells success from failure, with a value and with void, and that asking
 * for the side it doesn't hold throws std::bad_variant_access.
 */
#include "platform/Result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>

namespace galewright::platform {
namespace {

Result<std::string> Password(bool ok) {
    // The Fail wrapper is what picks the failure side; a bare string, as in the return below,
    // becomes the value.
    if (!ok) return Fail("no password");
    return "abc";
}

TEST(ResultTest, TextValueAndTextFailureAreTold) {
    // A text value and a failure's text are the same type: only the side tells them apart.
    const auto good = Password(true);
    ASSERT_TRUE(good);
    EXPECT_TRUE(good.Ok());
    EXPECT_EQ(good.Value(), "abc");
    EXPECT_THROW((void)good.Error(), std::bad_variant_access);

    const auto bad = Password(false);
    ASSERT_FALSE(bad);
    EXPECT_FALSE(bad.Ok());
    EXPECT_EQ(bad.Error(), "no password");
    EXPECT_THROW((void)bad.Value(), std::bad_variant_access);
}

TEST(ResultTest, MoveOnlyValueIsMovedOut) {
    Result<std::unique_ptr<int>> made = std::make_unique<int>(7);
    ASSERT_TRUE(made);
    // A unique_ptr can't be copied, so Value() has to be called on an rvalue to give the pointer
    // up.
    const std::unique_ptr<int> taken = std::move(made).Value();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, 7);
}

TEST(ResultTest, VoidFormIsASuccessUnlessGivenAFailure) {
    const Result<void> done;
    EXPECT_TRUE(done);
    EXPECT_THROW((void)done.Error(), std::bad_variant_access);
    const Result<void> failed = Fail("disk full");
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.Error(), "disk full");
}

}  // namespace
}  // namespace galewright::platform
