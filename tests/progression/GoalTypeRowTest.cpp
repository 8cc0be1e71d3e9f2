#include "progression/GoalTypeRow.h"

#include <gtest/gtest.h>

namespace galewright::progression {
namespace {

// Each type is found at its own number, so every type has exactly one row.
TEST(GoalTypeRowTest, EveryGoalTypeHasExactlyOneRow) {
    ASSERT_EQ(GoalTypeRows().size(), static_cast<std::size_t>(kGoalTypeCount));
    for (int i = 0; i < kGoalTypeCount; ++i) {
        const auto type = static_cast<GoalType>(i);
        const GoalTypeRow* row = FindRow(type);
        ASSERT_NE(row, nullptr) << i;
        EXPECT_EQ(row->type, type) << row->name;
    }
    EXPECT_EQ(FindRow(static_cast<GoalType>(kGoalTypeCount)), nullptr);
    EXPECT_EQ(FindRow(static_cast<GoalType>(-1)), nullptr);
}

}  // namespace
}  // namespace galewright::progression
