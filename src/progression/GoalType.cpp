#include "progression/GoalType.h"

#include <array>

namespace galewright::progression {

namespace {

constexpr std::array<std::string_view, kGoalTypeCount> kNames{
    "HurricaneCategory",
    "TropicalCategory",
    "CountryLandfall",
    "TotalStructure",
    "TotalFlood",
    "TotalDeaths",
    "ProvinceLandfall",
    "HitCountryWithCategory",
    "HitAreaWithCategory",
    "CollectWaterVapor",
    "EvacuateArea",
    "EvacuateCountry",
    "TotalDamageCountry",
    "TotalDamageArea",
    "TotalKillsCountry",
    "TotalKillsArea",
    "TotalDamage",
    "PrepareArea",
    "PrepareCountry",
    "HitAreasWithCategory",
    "HitCountriesWithCategory",
    "HitProvincesWithCategory",
    "TotalPrepared",
    "TotalEvacuated",
    "FloodArea",
    "FloodCountry",
    "DamageArea",
    "DamageCountry",
    "HitArea",
    "HitCountry",
};

bool In(GoalType type, std::initializer_list<GoalType> group) {
    for (const GoalType t : group) {
        if (t == type) return true;
    }
    return false;
}

}  // namespace

std::string_view ToString(GoalType type) {
    const auto index = static_cast<std::size_t>(type);
    return index < kNames.size() ? kNames[index] : std::string_view("Unknown");
}

std::optional<GoalType> ParseGoalType(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<GoalType>(i);
    }
    return std::nullopt;
}

bool IsAreaGoal(GoalType type) {
    using enum GoalType;
    return In(type, {HitAreaWithCategory, EvacuateArea, TotalDamageArea, TotalKillsArea,
                     PrepareArea, FloodArea, DamageArea, HitArea});
}

bool IsCountryGoal(GoalType type) {
    using enum GoalType;
    return In(type, {EvacuateCountry, TotalDamageCountry, TotalKillsCountry, PrepareCountry,
                     FloodCountry, DamageCountry, HitCountry});
}

bool HasNoProgressText(GoalType type) {
    using enum GoalType;
    return In(type, {HurricaneCategory, TropicalCategory, HitCountryWithCategory,
                     HitAreaWithCategory, HitArea, HitCountry});
}

bool NeedsPlace(GoalType type) {
    return IsAreaGoal(type) || IsCountryGoal(type) || type == GoalType::HitCountryWithCategory;
}

bool AsksForCategory(GoalType type) {
    using enum GoalType;
    return In(type, {HurricaneCategory, HitCountryWithCategory, HitAreaWithCategory,
                     HitAreasWithCategory, HitCountriesWithCategory, HitProvincesWithCategory});
}

}  // namespace galewright::progression
