/*
 * Builds the English phrases for a quest goal in two forms: a progress text such as "0/2,000
 * Damage", and a result text that gives the target alone. Both functions define small formatting
 * lambdas on top of one another and then pick one by goal type, so a change to a lambda reaches
 * the cases that use it. Figures come either from the goal's own running totals or from the
 * measures passed in, and nothing is stored between calls. A type with no phrase yields nullopt,
 * which callers must handle.
 */
#include "gamequest/GoalTexts.h"

#include <fmt/format.h>

#include "progression/Goal.h"
#include "ui/NumberFormat.h"

namespace galewright::gamequest {

namespace {

// Converts the unsigned size to the signed 64-bit type that the hits lambda takes, so the
// narrowing is explicit.
std::int64_t Count(const auto& set) {
    return static_cast<std::int64_t>(set.size());
}

// A counted noun agrees with its count: "1 Country", "2 Countries".
std::string_view Noun(std::int64_t count, std::string_view one, std::string_view many) {
    // Only exactly 1 is singular, so 0 takes the plural form.
    return count == 1 ? one : many;
}

}  // namespace

// The measured figure is shown as it stands, without capping it at the target, so a goal that
// overshoots can read "2,300/2,000 Flood".
std::optional<std::string> GoalProgressText(const progression::Goal& goal, const GoalMeasures& m,
                                            const ui::NumberFormat& numbers) {
    using enum progression::GoalType;
    // Both numbers are grouped as the goal's own name writes them
    // ("0/2,000"); a counted noun agrees with the target.
    const auto progress = [&](std::int64_t measure, std::string_view what) {
        // With a measure of 1500 and a target of 2000 this gives "1,500/2,000 Damage" for the word
        // "Damage".
        return fmt::format("{}/{} {}", numbers.Grouped(measure), numbers.Grouped(goal.value), what);
    };
    // The noun follows the target, not the measure: one death out of three reads "1/3 Deaths", and
    // none out of one reads "0/1 Death".
    const auto counted = [&](std::int64_t measure, std::string_view one, std::string_view many) {
        return progress(measure, Noun(goal.value, one, many));
    };
    // The place name goes last, so the words passed in must end in a preposition, as in "Evacuated
    // from".
    const auto place = [&](std::int64_t measure, std::string_view what) {
        return fmt::format("{} {}", progress(measure, what), goal.textValue);
    };
    const auto countedPlace = [&](std::int64_t measure, std::string_view one,
                                  std::string_view many) {
        return place(measure, Noun(goal.value, one, many));
    };
    // Here value2 is the number of places to hit and value is the storm category. With value2 = 3,
    // value = 4 and two areas hit, the text is "2/3 Areas hit with Category 4".
    const auto hits = [&](std::int64_t count, std::string_view one, std::string_view many) {
        return fmt::format("{}/{} {} hit with Category {}", numbers.Grouped(count),
                           numbers.Grouped(goal.value2), Noun(goal.value2, one, many), goal.value);
    };
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a goal type added later without a text.
    switch (goal.type) {
        case CountryLandfall:
            return counted(m.landfallCountries, "Country Landfall", "Countries Landfall");
        case TotalStructure:
            return progress(m.structureDamage, "Damage");
        case TotalFlood:
            return progress(m.floodDamage, "Flood");
        case TotalDeaths:
            return counted(m.populationKilled, "Death", "Deaths");
        case ProvinceLandfall:
            return counted(m.landfallProvinces, "Province Landfall", "Provinces Landfall");
        case CollectWaterVapor:
            return counted(m.waterVaporDrained, "Water Vapour Cloud Drained",
                           "Water Vapour Clouds Drained");
        // Area goals read totals kept in the goal itself, while country goals read theirs from the
        // measures. Mixing up the two sources would still compile, but would show the figure of
        // another place.
        case EvacuateArea:
            return place(goal.totalAreaEvacuated, "Evacuated from");
        case EvacuateCountry:
            return place(m.countryEvacuated, "Evacuated from");
        case TotalDamageCountry:
            return place(m.countryDamage, "Damage to");
        case TotalDamageArea:
            return place(goal.totalAreaDamage, "Damage to");
        case TotalKillsCountry:
            return countedPlace(m.countryKilled, "Death in", "Deaths in");
        case TotalKillsArea:
            return countedPlace(goal.totalAreaKills, "Death in", "Deaths in");
        // The total is summed here from its two parts: 300 flood and 200 structure damage show as
        // 500.
        case TotalDamage:
            return progress(m.floodDamage + m.structureDamage, "Total Damage");
        case PrepareArea:
            return place(goal.totalAreaPrepared, "Prepared in");
        case PrepareCountry:
            return place(m.countryPrepared, "Prepared in");
        // The hit goals count the distinct entries recorded in the goal's own collections, not a
        // figure from the measures.
        case HitAreasWithCategory:
            return hits(Count(goal.areasHit), "Area", "Areas");
        case HitCountriesWithCategory:
            return hits(Count(goal.countriesHit), "Country", "Countries");
        case HitProvincesWithCategory:
            return hits(Count(goal.provincesHit), "Province", "Provinces");
        case TotalPrepared:
            return progress(m.prepared, "Total Prepared");
        case TotalEvacuated:
            return progress(m.evacuated, "Total Evacuated");
        case FloodArea:
            return place(goal.totalFloodDamage, "Flood Damage in");
        case FloodCountry:
            return place(m.countryFloodDamage, "Flood Damage in");
        case DamageArea:
            return place(goal.totalStructureDamage, "Structure Damage in");
        case DamageCountry:
            return place(m.countryStructureDamage, "Structure Damage in");
        // These types have no running count to show. HitArea and HitCountry still get a phrase in
        // GoalResultText; the other four have none in either function.
        case HurricaneCategory:
        case TropicalCategory:
        case HitCountryWithCategory:
        case HitAreaWithCategory:
        case HitArea:
        case HitCountry:
            return std::nullopt;
    }
    // Reached only if the type holds a value outside the listed enumerators.
    return std::nullopt;
}

// Takes no measures because it states the target rather than what was achieved: a flood goal of
// 2000 that ended at 2,300 reads "2,000 Flood".
std::optional<std::string> GoalResultText(const progression::Goal& goal,
                                          const ui::NumberFormat& numbers) {
    using enum progression::GoalType;
    const auto value = [&](std::string_view what) {
        return fmt::format("{} {}", numbers.Grouped(goal.value), what);
    };
    // The singular or plural form again depends on the target, so a result and its progress text
    // agree on the noun.
    const auto counted = [&](std::string_view one, std::string_view many) {
        return value(Noun(goal.value, one, many));
    };
    const auto place = [&](std::string_view what) {
        return fmt::format("{} {}", value(what), goal.textValue);
    };
    const auto countedPlace = [&](std::string_view one, std::string_view many) {
        return place(Noun(goal.value, one, many));
    };
    // As in the progress text, value2 counts the places and value is the category, so 3 and 4 give
    // "3 Areas hit with Category 4".
    const auto hits = [&](std::string_view one, std::string_view many) {
        return fmt::format("{} {} hit with Category {}", numbers.Grouped(goal.value2),
                           Noun(goal.value2, one, many), goal.value);
    };
    switch (goal.type) {
        case CountryLandfall:
            return counted("Country Landfall", "Countries Landfall");
        case TotalStructure:
            return value("Damage");
        case TotalFlood:
            return value("Flood");
        case TotalDeaths:
            return counted("Death", "Deaths");
        case ProvinceLandfall:
            return counted("Province Landfall", "Provinces Landfall");
        case CollectWaterVapor:
            return counted("Water Vapour Cloud Drained", "Water Vapour Clouds Drained");
        // Area and country variants can share a case here, since only the target and the place
        // name are needed and no total has to be chosen.
        case EvacuateArea:
        case EvacuateCountry:
            return place("Evacuated from");
        // The wording differs from the progress text, which says "Damage to" without "Total"; the
        // death goals below differ in the same way. The two switches therefore cannot share one
        // table of words.
        case TotalDamageCountry:
        case TotalDamageArea:
            return place("Total Damage to");
        case TotalKillsCountry:
        case TotalKillsArea:
            return countedPlace("Total Death in", "Total Deaths in");
        case TotalDamage:
            return value("Total Damage");
        case PrepareArea:
        case PrepareCountry:
            return place("Prepared from");
        case HitAreasWithCategory:
            return hits("Area", "Areas");
        case HitCountriesWithCategory:
            return hits("Country", "Countries");
        case HitProvincesWithCategory:
            return hits("Province", "Provinces");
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
        // Names only the place, since these goals have no number to format.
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
