#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace galewright::progression {

// What a quest goal measures (the numbers are part of the data format); what
// each one means is its row in GoalTypeRow.h.
enum class GoalType : std::int32_t {
    HurricaneCategory = 0,
    TropicalCategory = 1,
    CountryLandfall = 2,
    TotalStructure = 3,
    TotalFlood = 4,
    TotalDeaths = 5,
    ProvinceLandfall = 6,
    HitCountryWithCategory = 7,
    HitAreaWithCategory = 8,
    CollectWaterVapor = 9,
    EvacuateArea = 10,
    EvacuateCountry = 11,
    TotalDamageCountry = 12,
    TotalDamageArea = 13,
    TotalKillsCountry = 14,
    TotalKillsArea = 15,
    TotalDamage = 16,
    PrepareArea = 17,
    PrepareCountry = 18,
    HitAreasWithCategory = 19,
    HitCountriesWithCategory = 20,
    HitProvincesWithCategory = 21,
    TotalPrepared = 22,
    TotalEvacuated = 23,
    FloodArea = 24,
    FloodCountry = 25,
    DamageArea = 26,
    DamageCountry = 27,
    HitArea = 28,
    HitCountry = 29,
};

// How many goal types there are.
inline constexpr int kGoalTypeCount = 30;

// The type's name as written in quest files ("CountryLandfall").
std::string_view ToString(GoalType type);
// The type with the given name; nothing for an unknown name.
std::optional<GoalType> ParseGoalType(std::string_view name);

// Goals whose textValue names an area, bound to it and marked on the map.
bool IsAreaGoal(GoalType type);
// Goals whose textValue names a country whose areas are summed.
bool IsCountryGoal(GoalType type);
// Goals whose row shows no progress text, only the goal.
bool HasNoProgressText(GoalType type);
// Goals that need a place name in textValue (area or country).
bool NeedsPlace(GoalType type);
// Goals whose value is a hurricane category the storm must have when tested.
bool AsksForCategory(GoalType type);
// Goals with a threshold in value (all but passing over a place).
bool HasValue(GoalType type);
// Goals with a count of places in value2 (those hitting places at a category).
bool HasValue2(GoalType type);

}  // namespace galewright::progression
