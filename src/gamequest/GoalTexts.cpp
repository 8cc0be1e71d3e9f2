#include "gamequest/GoalTexts.h"

#include <fmt/format.h>

#include "platform/NumberFormat.h"
#include "progression/Goal.h"

namespace galewright::gamequest {

namespace {

std::int64_t Count(const auto& set) {
    return static_cast<std::int64_t>(set.size());
}

}  // namespace

std::optional<std::string> GoalProgressText(const progression::Goal& goal, const GoalMeasures& m) {
    using enum progression::GoalType;
    const auto grouped = [&](std::int64_t measure, std::string_view what) {
        return fmt::format("{}/{} {}", platform::FormatGrouped(measure), goal.value, what);
    };
    const auto plain = [&](std::int64_t measure, std::string_view what) {
        return fmt::format("{}/{} {}", measure, goal.value, what);
    };
    const auto place = [&](std::int64_t measure, std::string_view what) {
        return fmt::format("{}/{} {} {}", measure, goal.value, what, goal.textValue);
    };
    const auto hits = [&](std::int64_t count, std::string_view what) {
        return fmt::format("{}/{} {} hit with Category {}", count, goal.value2, what, goal.value);
    };
    switch (goal.type) {
        case CountryLandfall:
            return grouped(m.landfallCountries, "Countries Landfall");
        case TotalStructure:
            return grouped(m.structureDamage, "Damage");
        case TotalFlood:
            return grouped(m.floodDamage, "Flood");
        case TotalDeaths:
            return grouped(m.populationKilled, "Deaths");
        case ProvinceLandfall:
            return grouped(m.landfallProvinces, "Provinces Landfall");
        case CollectWaterVapor:
            return plain(m.waterVaporDrained, "Water Vapor Clouds Drained");
        case EvacuateArea:
            return place(goal.totalAreaEvacuated, "Evacuated from");
        case EvacuateCountry:
            return place(m.countryEvacuated, "Evacuated from");
        case TotalDamageCountry:
            return place(m.countryDamage, "Damage to");
        case TotalDamageArea:
            return place(goal.totalAreaDamage, "Damage to");
        case TotalKillsCountry:
            return place(m.countryKilled, "Deaths in");
        case TotalKillsArea:
            return place(goal.totalAreaKills, "Deaths in");
        case TotalDamage:
            return grouped(m.floodDamage + m.structureDamage, "Total Damage");
        case PrepareArea:
            return place(goal.totalAreaPrepared, "Prepared in");
        case PrepareCountry:
            return place(m.countryPrepared, "Prepared in");
        case HitAreasWithCategory:
            return hits(Count(goal.areasHit), "Areas");
        case HitCountriesWithCategory:
            return hits(Count(goal.countriesHit), "Countries");
        case HitProvincesWithCategory:
            return hits(Count(goal.provincesHit), "Provinces");
        case TotalPrepared:
            return plain(m.prepared, "Total Prepared");
        case TotalEvacuated:
            return plain(m.evacuated, "Total Evacuated");
        case FloodArea:
            return place(goal.totalFloodDamage, "Flood Damage in");
        case FloodCountry:
            return place(m.countryFloodDamage, "Flood Damage in");
        case DamageArea:
            return place(goal.totalStructureDamage, "Structure Damage in");
        case DamageCountry:
            return place(m.countryStructureDamage, "Structure Damage in");
        case HurricaneCategory:
        case TropicalCategory:
        case HitCountryWithCategory:
        case HitAreaWithCategory:
        case HitArea:
        case HitCountry:
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> GoalResultText(const progression::Goal& goal) {
    using enum progression::GoalType;
    const auto value = [&](std::string_view what) {
        return fmt::format("{} {}", goal.value, what);
    };
    const auto place = [&](std::string_view what) {
        return fmt::format("{} {} {}", goal.value, what, goal.textValue);
    };
    const auto hits = [&](std::string_view what) {
        return fmt::format("{} {} hit with Category {}", goal.value2, what, goal.value);
    };
    switch (goal.type) {
        case CountryLandfall:
            return value("Countries Landfall");
        case TotalStructure:
            return value("Damage");
        case TotalFlood:
            return value("Flood");
        case TotalDeaths:
            return value("Deaths");
        case ProvinceLandfall:
            return value("Provinces Landfall");
        case CollectWaterVapor:
            return value("Water Vapor Clouds Drained");
        case EvacuateArea:
        case EvacuateCountry:
            return place("Evacuated from");
        case TotalDamageCountry:
        case TotalDamageArea:
            return place("Total Damage to");
        case TotalKillsCountry:
        case TotalKillsArea:
            return place("Total Deaths in");
        case TotalDamage:
            return value("Total Damage");
        case PrepareArea:
        case PrepareCountry:
            return place("Prepared from");
        case HitAreasWithCategory:
            return hits("Areas");
        case HitCountriesWithCategory:
            return hits("Countries");
        case HitProvincesWithCategory:
            return hits("Provinces");
        case TotalPrepared:
            return value("Total Prepared");
        case TotalEvacuated:
            return value("Total Evacuated");
        case FloodArea:
        case FloodCountry:
            return place("Flood Damage in");
        case DamageArea:
        case DamageCountry:
            return place("Structure Damage in");
        case HitArea:
        case HitCountry:
            return "Made landfall on " + goal.textValue;
        case HurricaneCategory:
        case TropicalCategory:
        case HitCountryWithCategory:
        case HitAreaWithCategory:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace galewright::gamequest
