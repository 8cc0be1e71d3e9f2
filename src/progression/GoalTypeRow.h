#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "progression/GoalType.h"

namespace galewright::progression {

// The number a goal is tested against its threshold with.
enum class GoalMeasure : std::uint8_t {
    Category,           // the storm's hurricane category
    TropicalCategory,   // its tropical-storm category (a storm is 2)
    CountriesLandfall,  // countries it has made landfall on
    ProvincesLandfall,  // provinces it has made landfall on
    StructureDamage,
    FloodDamage,
    Damage,  // structure and flood damage together
    Deaths,
    Evacuated,
    Prepared,
    CloudsDrained,  // water vapour clouds drained
    Over,           // the storm over the goal's place; no number at all
    AreasHit,       // areas crossed at the category in value, counted to value2
    CountriesHit,   // countries likewise
    ProvincesHit,   // provinces likewise
};

// Where the measure is taken.
enum class GoalScope : std::uint8_t {
    Game,     // the whole map
    Area,     // the area textValue names, bound and marked on the map
    Country,  // the country textValue names
};

// How a goal is met, which decides how the headless bot plays for it.
enum class GoalGroup : std::uint8_t {
    Growth,       // by the storm growing at sea
    Passage,      // by passing over the named place
    PlaceCount,   // by crossing many places
    People,       // by what the storm does to people: deaths, evacuations
    Preparation,  // by people preparing ahead of it
    Damage,       // by damage to cities
};

// A noun of a goal row's text, singular for a target of one. Empty where the
// row keeps the goal's own name.
struct GoalWords {
    std::string_view one;
    std::string_view many;
};

// Everything a goal type means, in one place.
struct GoalTypeRow {
    GoalType type;
    std::string_view name;  // as written in quest files
    GoalMeasure measure;
    GoalScope scope;
    GoalGroup group;
    GoalWords progress;  // what the row counts while the goal is open
    GoalWords result;    // what the row says once it is reached
};

// Every goal type's row, in the order of the type's numbers.
std::span<const GoalTypeRow> GoalTypeRows();

// The row of a goal type; nothing for a number that is no goal type.
const GoalTypeRow* FindRow(GoalType type);

// Measures counting places hit at a category, whose target is value2.
bool CountsPlacesHit(GoalMeasure measure);

}  // namespace galewright::progression
