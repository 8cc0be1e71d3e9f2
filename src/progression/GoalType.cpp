/*
 * Answers questions about goal types by finding the type's row and testing its measure, scope or
 * words, so a new type needs a row rather than a change here. The yes-or-no questions share one
 * helper that turns a missing row into false.
 */
#include "progression/GoalType.h"

#include "progression/GoalTypeRow.h"

namespace galewright::progression {

namespace {

// The row's answer, or false for a number that is no goal type.
template <typename Test>
bool RowSays(GoalType type, Test test) {
    const GoalTypeRow* row = FindRow(type);
    return row != nullptr && test(*row);
}

}  // namespace

std::string_view ToString(GoalType type) {
    const GoalTypeRow* row = FindRow(type);
    return row != nullptr ? row->name : std::string_view("Unknown");
}

std::optional<GoalType> ParseGoalType(std::string_view name) {
    for (const GoalTypeRow& row : GoalTypeRows()) {
        // The match is exact and case-sensitive. "Unknown", which ToString gives for a bad number,
        // matches no row.
        if (row.name == name) return row.type;
    }
    return std::nullopt;
}

bool IsAreaGoal(GoalType type) {
    return RowSays(type, [](const GoalTypeRow& row) { return row.scope == GoalScope::Area; });
}

bool IsCountryGoal(GoalType type) {
    // A category goal over a country compares the storm's country by name and
    // sums nothing.
    return RowSays(type, [](const GoalTypeRow& row) {
        return row.scope == GoalScope::Country && row.measure != GoalMeasure::Category;
    });
}

bool HasNoProgressText(GoalType type) {
    // Result words do not count: HitArea has "Made landfall on" as its result but no progress
    // words, so this is true for it.
    return RowSays(type, [](const GoalTypeRow& row) { return row.progress.one.empty(); });
}

bool NeedsPlace(GoalType type) {
    return RowSays(type, [](const GoalTypeRow& row) { return row.scope != GoalScope::Game; });
}

bool AsksForCategory(GoalType type) {
    return RowSays(type, [](const GoalTypeRow& row) {
        return row.measure == GoalMeasure::Category || CountsPlacesHit(row.measure);
    });
}

bool HasValue(GoalType type) {
    return RowSays(type, [](const GoalTypeRow& row) { return row.measure != GoalMeasure::Over; });
}

bool HasValue2(GoalType type) {
    return RowSays(type, [](const GoalTypeRow& row) { return CountsPlacesHit(row.measure); });
}

}  // namespace galewright::progression
