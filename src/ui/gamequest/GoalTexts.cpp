/*
 * Builds the progress and result lines of a goal from the table row for its type. The row says
 * what is measured, in which scope and with which nouns; the goal supplies the target, its own
 * counters and the place name, and GoalMeasures the figures kept outside the goal. Both public
 * functions first write a counted phrase, then choose its ending: a category for goals that count
 * places hit, the goal's textValue for other goals outside game scope, and nothing for the rest.
 * They only read their arguments, so they can be called every frame.
 */
#include "ui/gamequest/GoalTexts.h"

#include <fmt/format.h>

#include "progression/Goal.h"
#include "progression/GoalTypeRow.h"
#include "ui/NumberFormat.h"

namespace galewright::ui::gamequest {

namespace {

using progression::GoalMeasure;
using progression::GoalScope;
using progression::GoalTypeRow;

std::int64_t Count(const auto& set) {
    return static_cast<std::int64_t>(set.size());
}

// The target a row's noun agrees with: the places to hit, else the value.
std::int32_t Target(const progression::Goal& goal, const GoalTypeRow& row) {
    // For places hit, value holds the category and value2 the number of places: with value 3 and
    // value2 5, the target is 5 and the text ends in "Category 3".
    return progression::CountsPlacesHit(row.measure) ? goal.value2 : goal.value;
}

// A counted noun agrees with the goal's target: "1 Country", "2 Countries".
std::string_view Noun(const progression::Goal& goal, const GoalTypeRow& row,
                      const progression::GoalWords& words) {
    // The count so far plays no part: "1/2" still takes the plural.
    return Target(goal, row) == 1 ? words.one : words.many;
}

std::int64_t GameFigure(GoalMeasure measure, const GoalMeasures& m) {
    switch (measure) {
        case GoalMeasure::CountriesLandfall:
            return m.landfallCountries;
        case GoalMeasure::ProvincesLandfall:
            return m.landfallProvinces;
        case GoalMeasure::StructureDamage:
            return m.structureDamage;
        case GoalMeasure::FloodDamage:
            return m.floodDamage;
        case GoalMeasure::Damage:
            // Summed here, so flood damage of 300 and structure damage of 200 show as 500; the
            // country's total comes as a figure of its own.
            return m.floodDamage + m.structureDamage;
        case GoalMeasure::Deaths:
            return m.populationKilled;
        case GoalMeasure::Evacuated:
            return m.evacuated;
        case GoalMeasure::Prepared:
            return m.prepared;
        case GoalMeasure::CloudsDrained:
            return m.waterVaporDrained;
        default:
            return 0;  // no row counts it
    }
}

std::int64_t CountryFigure(GoalMeasure measure, const GoalMeasures& m) {
    switch (measure) {
        case GoalMeasure::StructureDamage:
            return m.countryStructureDamage;
        case GoalMeasure::FloodDamage:
            return m.countryFloodDamage;
        case GoalMeasure::Damage:
            return m.countryDamage;
        case GoalMeasure::Deaths:
            return m.countryKilled;
        case GoalMeasure::Evacuated:
            return m.countryEvacuated;
        case GoalMeasure::Prepared:
            return m.countryPrepared;
        default:
            return 0;  // no country goal counts it
    }
}

// What the row counts so far: places hit, the goal's own area progress, or
// the game's and the tracked country's figures.
std::int64_t Shown(const progression::Goal& goal, const GoalTypeRow& row, const GoalMeasures& m) {
    // Tested before the scope, because places hit are counted on the goal itself whatever scope
    // its row has.
    switch (row.measure) {
        case GoalMeasure::AreasHit:
            return Count(goal.areasHit);
        case GoalMeasure::CountriesHit:
            return Count(goal.countriesHit);
        case GoalMeasure::ProvincesHit:
            return Count(goal.provincesHit);
        default:
            break;
    }
    switch (row.scope) {
        case GoalScope::Game:
            return GameFigure(row.measure, m);
        case GoalScope::Country:
            return CountryFigure(row.measure, m);
        case GoalScope::Area: {
            // A pointer to the goal's member that holds this measure, or null for a measure not
            // tracked by area, which then shows 0.
            const auto progress = progression::Goal::AreaProgress(row.measure);
            return progress != nullptr ? goal.*progress : 0;
        }
    }
    return 0;
}

}  // namespace

std::optional<std::string> GoalProgressText(const progression::Goal& goal, const GoalMeasures& m,
                                            const ui::NumberFormat& numbers) {
    const GoalTypeRow* row = progression::FindRow(goal.type);
    // An empty singular noun marks a type without a progress line. The caller gets no value rather
    // than an empty string, so it can leave its label alone.
    if (row == nullptr || row->progress.one.empty()) return std::nullopt;
    // Both numbers are grouped as the goal's own name writes them ("0/2,000").
    const std::string counted =
        fmt::format("{}/{} {}", numbers.Grouped(Shown(goal, *row, m)),
                    numbers.Grouped(Target(goal, *row)), Noun(goal, *row, row->progress));
    if (progression::CountsPlacesHit(row->measure)) {
        return fmt::format("{} hit with Category {}", counted, goal.value);
    }
    if (row->scope != GoalScope::Game) return fmt::format("{} {}", counted, goal.textValue);
    return counted;
}

std::optional<std::string> GoalResultText(const progression::Goal& goal,
                                          const ui::NumberFormat& numbers) {
    const GoalTypeRow* row = progression::FindRow(goal.type);
    if (row == nullptr || row->result.one.empty()) return std::nullopt;
    // Has no number to write, so it returns before the target and the plural come into play.
    if (row->measure == GoalMeasure::Over)
        return fmt::format("{} {}", row->result.one, goal.textValue);
    // Writes the target, not the figure reached: a goal of 2,000 that ended at 2,150 still reads
    // "2,000". That is why no GoalMeasures are needed here.
    const std::string counted =
        fmt::format("{} {}", numbers.Grouped(Target(goal, *row)), Noun(goal, *row, row->result));
    if (progression::CountsPlacesHit(row->measure)) {
        return fmt::format("{} hit with Category {}", counted, goal.value);
    }
    if (row->scope != GoalScope::Game) return fmt::format("{} {}", counted, goal.textValue);
    return counted;
}

}  // namespace galewright::ui::gamequest
