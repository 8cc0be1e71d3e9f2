/*
 * Holds the constant table that says for each goal type what is measured, where, how it is met and
 * which words are shown, and gives access to it by scan or by number. FindRow uses the type's
 * number as an index, so a row's position must equal its enumerator's value. Parsing by name scans
 * the rows and does not depend on that order, so two swapped rows would still parse correctly yet
 * be looked up wrongly. Callers share this one copy through a span or pointer and own nothing.
 */
#include "progression/GoalTypeRow.h"

#include <array>

namespace galewright::progression {

namespace {

using enum GoalType;
using M = GoalMeasure;
using S = GoalScope;
using G = GoalGroup;

// A noun for a target of one and for any other.
constexpr GoalWords Words(std::string_view one, std::string_view many) {
    // The views point at the string literals in the table, which live as long as the program, so a
    // row needs no text of its own.
    return {one, many};
}
// The same word whatever the target.
constexpr GoalWords Word(std::string_view word) {
    // Both fields are filled so that code choosing by the target needs no special case: "Flood"
    // comes out for a target of 1 and of 500 alike.
    return {word, word};
}
// Both words are empty views, and an empty progress word is what HasNoProgressText looks for.
// HitArea and HitCountry use it for progress alone.
constexpr GoalWords kNoWords{};

// One row per goal type, in the order of their numbers. A row's progress and
// result words may differ: "Damage to" while counting, "Total Damage to" once reached.
constexpr std::array<GoalTypeRow, kGoalTypeCount> kRows{{
    {HurricaneCategory, "HurricaneCategory", M::Category, S::Game, G::Growth, kNoWords, kNoWords},
    {TropicalCategory, "TropicalCategory", M::TropicalCategory, S::Game, G::Growth, kNoWords,
     kNoWords},
    {CountryLandfall, "CountryLandfall", M::CountriesLandfall, S::Game, G::PlaceCount,
     Words("Country Landfall", "Countries Landfall"),
     Words("Country Landfall", "Countries Landfall")},
    {TotalStructure, "TotalStructure", M::StructureDamage, S::Game, G::Damage, Word("Damage"),
     Word("Damage")},
    {TotalFlood, "TotalFlood", M::FloodDamage, S::Game, G::Damage, Word("Flood"), Word("Flood")},
    {TotalDeaths, "TotalDeaths", M::Deaths, S::Game, G::People, Words("Death", "Deaths"),
     Words("Death", "Deaths")},
    {ProvinceLandfall, "ProvinceLandfall", M::ProvincesLandfall, S::Game, G::PlaceCount,
     Words("Province Landfall", "Provinces Landfall"),
     Words("Province Landfall", "Provinces Landfall")},
    {HitCountryWithCategory, "HitCountryWithCategory", M::Category, S::Country, G::Passage,
     kNoWords, kNoWords},
    {HitAreaWithCategory, "HitAreaWithCategory", M::Category, S::Area, G::Passage, kNoWords,
     kNoWords},
    {CollectWaterVapor, "CollectWaterVapor", M::CloudsDrained, S::Game, G::Growth,
     Words("Water Vapour Cloud Drained", "Water Vapour Clouds Drained"),
     Words("Water Vapour Cloud Drained", "Water Vapour Clouds Drained")},
    {EvacuateArea, "EvacuateArea", M::Evacuated, S::Area, G::People, Word("Evacuated from"),
     Word("Evacuated from")},
    {EvacuateCountry, "EvacuateCountry", M::Evacuated, S::Country, G::People,
     Word("Evacuated from"), Word("Evacuated from")},
    {TotalDamageCountry, "TotalDamageCountry", M::Damage, S::Country, G::Damage, Word("Damage to"),
     Word("Total Damage to")},
    {TotalDamageArea, "TotalDamageArea", M::Damage, S::Area, G::Damage, Word("Damage to"),
     Word("Total Damage to")},
    {TotalKillsCountry, "TotalKillsCountry", M::Deaths, S::Country, G::People,
     Words("Death in", "Deaths in"), Words("Total Death in", "Total Deaths in")},
    {TotalKillsArea, "TotalKillsArea", M::Deaths, S::Area, G::People,
     Words("Death in", "Deaths in"), Words("Total Death in", "Total Deaths in")},
    {TotalDamage, "TotalDamage", M::Damage, S::Game, G::Damage, Word("Total Damage"),
     Word("Total Damage")},
    {PrepareArea, "PrepareArea", M::Prepared, S::Area, G::Preparation, Word("Prepared in"),
     Word("Prepared from")},
    {PrepareCountry, "PrepareCountry", M::Prepared, S::Country, G::Preparation, Word("Prepared in"),
     Word("Prepared from")},
    {HitAreasWithCategory, "HitAreasWithCategory", M::AreasHit, S::Game, G::PlaceCount,
     Words("Area", "Areas"), Words("Area", "Areas")},
    {HitCountriesWithCategory, "HitCountriesWithCategory", M::CountriesHit, S::Game, G::PlaceCount,
     Words("Country", "Countries"), Words("Country", "Countries")},
    {HitProvincesWithCategory, "HitProvincesWithCategory", M::ProvincesHit, S::Game, G::PlaceCount,
     Words("Province", "Provinces"), Words("Province", "Provinces")},
    {TotalPrepared, "TotalPrepared", M::Prepared, S::Game, G::Preparation, Word("Total Prepared"),
     Word("Total Prepared")},
    {TotalEvacuated, "TotalEvacuated", M::Evacuated, S::Game, G::People, Word("Total Evacuated"),
     Word("Total Evacuated")},
    {FloodArea, "FloodArea", M::FloodDamage, S::Area, G::Damage, Word("Flood Damage in"),
     Word("Flood Damage in")},
    {FloodCountry, "FloodCountry", M::FloodDamage, S::Country, G::Damage, Word("Flood Damage in"),
     Word("Flood Damage in")},
    {DamageArea, "DamageArea", M::StructureDamage, S::Area, G::Damage, Word("Structure Damage in"),
     Word("Structure Damage in")},
    {DamageCountry, "DamageCountry", M::StructureDamage, S::Country, G::Damage,
     Word("Structure Damage in"), Word("Structure Damage in")},
    {HitArea, "HitArea", M::Over, S::Area, G::Passage, kNoWords, Word("Made landfall on")},
    {HitCountry, "HitCountry", M::Over, S::Country, G::Passage, kNoWords, Word("Made landfall on")},
}};

}  // namespace

std::span<const GoalTypeRow> GoalTypeRows() {
    // The span stays valid for the whole run. The array's length comes from kGoalTypeCount, so the
    // count and the rows must grow together: a row too many does not compile, but a missing one
    // leaves an empty row at the end.
    return kRows;
}

const GoalTypeRow* FindRow(GoalType type) {
    // A negative number turns into a huge unsigned one, so the one upper bound below refuses both
    // ends: -1 becomes the largest std::size_t, and 30 is the first number past the table.
    const auto index = static_cast<std::size_t>(type);
    return index < kRows.size() ? &kRows[index] : nullptr;
}

bool CountsPlacesHit(GoalMeasure measure) {
    // The landfall measures also count places but are left out, because their target is in value
    // and they ask for no category. HasValue2 is therefore false for CountryLandfall and true for
    // HitCountriesWithCategory.
    return measure == M::AreasHit || measure == M::CountriesHit || measure == M::ProvincesHit;
}

}  // namespace galewright::progression
