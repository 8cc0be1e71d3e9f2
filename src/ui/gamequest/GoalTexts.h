#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ui/NumberFormat.h"

namespace galewright::progression {
class Goal;
}
namespace galewright::ui::gamequest {

// The game-wide and tracked-country figures a goal row shows progress with.
struct GoalMeasures {
    // Game statistics.
    std::int64_t landfallCountries = 0;
    std::int64_t landfallProvinces = 0;
    std::int64_t structureDamage = 0;
    std::int64_t floodDamage = 0;
    std::int64_t populationKilled = 0;
    std::int64_t prepared = 0;
    std::int64_t evacuated = 0;
    // The quest tracker's totals.
    std::int64_t waterVaporDrained = 0;
    std::int64_t countryDamage = 0;
    std::int64_t countryKilled = 0;
    std::int64_t countryEvacuated = 0;
    std::int64_t countryPrepared = 0;
    std::int64_t countryFloodDamage = 0;
    std::int64_t countryStructureDamage = 0;
};

// A goal row's live text, or nothing for the types whose text stays as it is
// (the category and place goals). The measure and the target are grouped
// with numbers, and a counted noun is singular for a target of one
// ("0/1 Country Landfall").
std::optional<std::string> GoalProgressText(const progression::Goal& goal,
                                            const GoalMeasures& measures,
                                            const ui::NumberFormat& numbers);

// The text a goal row keeps once its goal is reached, or nothing where the
// text stays as it is; its number is grouped with numbers (commas every
// three digits unless the row passes the player's format).
std::optional<std::string> GoalResultText(const progression::Goal& goal,
                                          const ui::NumberFormat& numbers = ui::NumberFormat());

}  // namespace galewright::ui::gamequest
