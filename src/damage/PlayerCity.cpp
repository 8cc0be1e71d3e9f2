/*
 * Steps one city through a tick of the storm: warned people prepare and leave, then wind and flood
 * damage the city, expose people and kill some of them, and the losses strengthen the storm.
 * PlayerArea calls Tick, which runs Step and then tells the area when the city turns dry or wet.
 * Within Step the order matters: preparation feeds evacuation, evacuation shrinks the population
 * that damage can expose, and the kills draw on the people exposed. Progress is kept in float
 * counters on the city, while the area's two records and the game's statistics get only
 * whole-number changes.
 */
#include "damage/PlayerCity.h"

#include <algorithm>
#include <cmath>

#include "core/Consts.h"
#include "damage/AreaDamage.h"
#include "damage/GameStatManager.h"
#include "damage/ICityWarnings.h"
#include "damage/PlayerArea.h"
#include "hurricane/HurricaneManager.h"
#include "progression/PlayerSkillAggregate.h"
#include "progression/SkillsManager.h"

namespace galewright::damage {

using core::Consts;

namespace {

// A counter as the whole number it credits: the fraction dropped.
std::int64_t Trunc(float value) {
    // The cast drops the fraction toward zero, so 2.9 credits 2.
    return static_cast<std::int64_t>(value);
}

// Sets the pace at which RecedeFloodDamage drains the city. It grows in proportion to height, and
// at a height of zero or below it is 0, so nothing drains.
float FloodIntensityOf(float height) {
    return height > 0.0f ? height / Consts::minFloodHeight : 0.0f;
}

float FloodIntensityMaxOf(float height) {
    return height > 0.0f ? Consts::minFloodHeight - height / Consts::minFloodHeight : 0.0f;
}

}  // namespace

// The index is the area's city count before this city joins: AddPlayerCity creates the city first
// and appends it afterwards, so the count equals its later place. CountDryCity relies on that
// match. Supplies run from 70 to 200, since the wealth factor lies between 0.35 and 1.
PlayerCity::PlayerCity(PlayerArea& area, const map::CityFileData& data,
                       const CityCollaborators* collaborators)
    : FloodIntensity(FloodIntensityOf(data.Height)),
      FloodIntensityMax(FloodIntensityMaxOf(data.Height)),
      GdpMagnitudeMax(area.GdpMagnitudeMax()),
      GdpDamageMagnitude(area.GdpDamageMagnitude()),
      StartingStructuralHealth(static_cast<float>(data.TotalStructureHealth)),
      StartingFloodHealth(static_cast<float>(data.TotalFloodHealth)),
      Supplies(area.GdpMagnitudeMax() * 200.0f),
      _area(area),
      _collaborators(collaborators),
      _id(data.Id),
      _name(data.Name),
      _population(data.Population),
      _position(data.Position),
      _height(data.Height),
      _totalFloodHealth(data.TotalFloodHealth),
      _totalStructureHealth(data.TotalStructureHealth),
      _confusionStartTime(collaborators ? collaborators->clock.UtcNow() : platform::UtcTime{}),
      _indexInArea(area.Cities().size()) {}

// The two counters are summed before the fraction is dropped, so 0.6 killed and 0.7 evacuated
// together take away one person.
std::int64_t PlayerCity::RemainingPopulation() const {
    return _population - Trunc(PopulationKilled + PopulationEvacuated);
}

// Leaves out those already exposed to the flood, so that a further rise exposes only people it has
// not yet reached.
std::int64_t PlayerCity::UnexposedFloodRemainingPopulation() const {
    return _population - Trunc(PopulationKilled + PopulationEvacuated + ExposedFloodPopulation);
}

std::int64_t PlayerCity::UnexposedStructureRemainingPopulation() const {
    return _population - Trunc(PopulationKilled + PopulationEvacuated + ExposedStructurePopulation);
}

// Hoarded supplies count as gone, just like used ones.
float PlayerCity::RemainingSupplies() const {
    return Supplies - (UsedSupplies + HordedSupplies);
}

// PlayerArea::Tick and Untouched pass over dry cities by this same distance test, so a change here
// must be made there too. A city exactly on the radius counts as inside.
bool PlayerCity::OutsideStorm(const hurricane::HurricaneManager& storm) const {
    const platform::Vector2 centre = storm.position.Load();
    const float dx = _position.X - centre.x;
    const float dy = _position.Y - centre.y;
    return std::sqrt(dx * dx + dy * dy) > storm.radius;
}

void PlayerCity::Tick() {
    // A city made without collaborators is inert, and nothing below may run without them.
    if (_collaborators == nullptr) return;
    Step();
    const bool dry = FloodDamage == 0.0f && ExposedFloodPopulation == 0.0f;
    // The area adds or subtracts one at each call, so it must hear only of changes; telling it the
    // same state twice would throw its count of dry cities off.
    if (dry != _countedDry) {
        _countedDry = dry;
        _area.CountDryCity(*this, _indexInArea, dry);
    }
}

// Does the work of one tick. The warned steps come before DoDamage, so people who leave in this
// tick can no longer be exposed or killed in it.
void PlayerCity::Step() {
    // Most cities in play lie far from the storm, dry and unwarned: their
    // flood has nothing to recede and kills nobody, so the tick would change
    // nothing and is skipped before the warning is asked for.
    if (FloodDamage == 0.0f && ExposedFloodPopulation == 0.0f &&
        OutsideStorm(_collaborators->hurricaneManager) &&
        !_collaborators->cityWarnWorker.IsCityWarned(*this)) {
        return;
    }
    const bool warned = _collaborators->cityWarnWorker.IsCityWarned(*this);
    // The Do methods below read the skills through this pointer, so it has to be set before the
    // first of them runs.
    _playerSkills = &_collaborators->skillsManager.SkillsAggregate();
    if (warned) {
        const float oldPrepared = PreparedPopulation;
        const float oldEvacuated = PopulationEvacuated;
        DoConfusion();
        DoPreparedness();
        DoEvacuation();
        // Differences of truncated counters carry fractions over from tick to tick: going from 2.6
        // to 3.1 credits 1, and from 3.1 to 3.9 credits 0. Truncating each tick's gain instead
        // would lose small gains for good.
        const std::int64_t dPrepared = Trunc(PreparedPopulation) - Trunc(oldPrepared);
        const std::int64_t dEvacuated = Trunc(PopulationEvacuated) - Trunc(oldEvacuated);
        if (dPrepared != 0 || dEvacuated != 0) {
            GameStatManager& game = _collaborators->gameStatManager;
            for (AreaDamage* record : {&_area.AreaDamage(), &_area.AreaDamageTotal()}) {
                Credit(record->Prepared, dPrepared);
                Credit(record->Evacuated, dEvacuated);
            }
            Credit(game.Prepared, dPrepared);
            Credit(game.Evacuated, dEvacuated);
        }
    }
    DoDamage();
}

// Switches between two confusion states and keeps the resulting rates until the next switch. It
// switches at most once per call, however much time has passed, and the next interval counts from
// this call.
void PlayerCity::DoConfusion() {
    const platform::UtcTime now = _collaborators->clock.UtcNow();
    if (platform::SecondsBetween(_confusionStartTime, now) < _confusionInterval) return;
    const bool active = !_confusionActive;
    _confusionActive = active;
    float evacuation = DefaultConfusionRate;
    float prepare = DefaultConfusionRate;
    if (active) {
        evacuation = 1.0f + _playerSkills->evacuationRateConfusionAbility;
        prepare = 1.0f + _playerSkills->prepareRateConfusionAbility;
    }
    // The clamp keeps confusion from stopping the work entirely or speeding it up: an ability of
    // -0.4 gives a rate of 0.6, while +0.2 gives 1.2, which is cut to 1.
    _evacuationConfusionRate = std::clamp(evacuation, 0.01f, 1.0f);
    _prepareConfusionRate = std::clamp(prepare, 0.01f, 1.0f);
    _confusionStartTime = now;
}

// Spends supplies and turns all supplies used so far into prepared people, so preparation goes on
// after the stock runs out. The returned gain is the one before the cap at the population.
float PlayerCity::DoPreparedness() {
    const hurricane::HurricaneManager& storm = _collaborators->hurricaneManager;
    const std::int32_t category = storm.category;
    const std::int32_t tropical = storm.tropicalStormCategory;
    if (category < Consts::prepareHurricaneStrength && tropical < 2) return 0.0f;
    const auto level = static_cast<float>(category + tropical);
    const float supplyAbility = _playerSkills->supplyRateAbility;

    float remaining = RemainingSupplies();
    // Demand falls with the square of what is left: with 200 supplies, 100 remaining give 100 *
    // 0.5 = 50 where a full stock gives 200, a quarter.
    const float demand =
        GdpMagnitudeMax * remaining * (remaining / Supplies) * level * Consts::supplyRate;
    const float use = demand * (supplyAbility + 1.0f) * Consts::timeStep;
    if (supplyAbility > 0.0f) {
        // Hoarding takes supplies out of use on top of the faster spending.
        HordedSupplies = HordedSupplies + std::min(remaining, demand * Consts::timeStep);
        // Read again after hoarding, so that the spending below is capped by what hoarding left
        // over.
        remaining = RemainingSupplies();
    }
    const float used = UsedSupplies + std::min(use, remaining);
    UsedSupplies = used;

    const float prepared =
        _prepareConfusionRate *
        ((_playerSkills->prepareRateAbility + 1.0f) *
         (GdpMagnitudeMax * used * (used / Supplies) * level * Consts::prepareRate)) *
        Consts::timeStep;
    const auto population = static_cast<float>(_population);
    const float total = std::min(PreparedPopulation + prepared, population);
    PreparedPopulation = total;
    // A city without inhabitants stays at level 0 instead of dividing by zero.
    PreparedLevel = _population > 0 ? total / population : 0.0f;
    return prepared;
}

// Evacuates in proportion to the prepared level times the prepared people, so half the readiness
// gives a quarter of the pace: 500 prepared out of 1000 count as 250, all 1000 as 1000. It needs
// DoPreparedness to have run first to use this tick's figures.
float PlayerCity::DoEvacuation() {
    const std::int32_t category = _collaborators->hurricaneManager.category;
    if (category < Consts::evacHurricaneStrength) return 0.0f;
    float evacuated = _evacuationConfusionRate *
                      ((_playerSkills->evacuationRateAbility + 1.0f) *
                       (GdpMagnitudeMax * (PreparedLevel * PreparedPopulation) *
                        static_cast<float>(category) * Consts::evacRate)) *
                      Consts::timeStep;
    // The dead and those already gone are left out of the cap, so nobody is evacuated twice.
    evacuated = std::min(evacuated, static_cast<float>(RemainingPopulation()));
    PopulationEvacuated = PopulationEvacuated + evacuated;
    return evacuated;
}

// Applies the storm to the city, or only the aftermath of its flood when the city lies outside the
// circle, and credits the whole-number changes to the area's records and the game.
void PlayerCity::DoDamage() {
    const hurricane::HurricaneManager& storm = _collaborators->hurricaneManager;
    // These must be read before any step below changes the counters, because the credits are
    // differences from them.
    const float oldFloodKilled = PopulationFloodKilled;
    const float oldStructKilled = PopulationStructuralKilled;
    const float oldStructure = StructuralDamage;
    const float oldTotalFlood = TotalFloodDamage;
    GameStatManager& game = _collaborators->gameStatManager;
    AreaDamage& recent = _area.AreaDamage();
    AreaDamage& total = _area.AreaDamageTotal();

    const platform::Vector2 centre = storm.position.Load();
    const float dx = _position.X - centre.x;
    const float dy = _position.Y - centre.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    const float r = storm.radius;

    // Wet or warned cities get here from beyond the storm too. Their structure damage and total
    // flood damage stay as they are, so flood deaths are all there is to credit. The flood recedes
    // first, and the kills follow from the lowered level.
    if (distance > r) {
        RecedeFloodDamage();
        DoHurricaneStrengthFlood(0.0f, DoFloodKills());
        const std::int64_t dFloodKilled = Trunc(PopulationFloodKilled) - Trunc(oldFloodKilled);
        if (dFloodKilled != 0) {
            for (AreaDamage* record : {&recent, &total}) {
                Credit(record->FloodKilled, dFloodKilled);
                Credit(record->PopulationKilled, dFloodKilled);
            }
            Credit(game.PopulationKilled, dFloodKilled);
        }
        return;
    }

    const float closeness = std::clamp(r - distance, 0.0f, r);
    // Falls in a straight line from 1 at the centre to 0 at the edge: a radius of 100 and a
    // distance of 25 give 0.75. The test also avoids dividing by a radius of zero.
    const float factor = closeness > 0.0f ? closeness / r : 0.0f;
    float strengthAtCity = factor * storm.strength;
    // Landfall over this city's own area hits harder with the landfall skill.
    if (const PlayerArea* under = storm.CurrentArea;
        under != nullptr && under->Id() == _area.Id()) {
        strengthAtCity += factor * _playerSkills->LandfallDamage;
    }
    // Both damage steps come before the kills because they add the exposed people the kills draw
    // on. Structure kills then lower the remaining population that caps the flood kills.
    const float calcStructDmg = DoStructureDamage(strengthAtCity);
    const float calcFloodDamage = DoFloodDamage(strengthAtCity);
    const float structKills = DoStructKills(calcStructDmg);
    const float floodKills = DoFloodKills();
    // The strength at the city was taken above, so what the storm gains here does not add to this
    // city's damage in this tick.
    DoHurricaneStrengthFlood(calcFloodDamage, floodKills);
    DoHurricaneStrengthStruct(calcStructDmg, structKills);

    const std::int64_t dStructure = Trunc(StructuralDamage) - Trunc(oldStructure);
    const std::int64_t dFlood = Trunc(TotalFloodDamage) - Trunc(oldTotalFlood);
    const std::int64_t dStructKilled = Trunc(PopulationStructuralKilled) - Trunc(oldStructKilled);
    const std::int64_t dFloodKilled = Trunc(PopulationFloodKilled) - Trunc(oldFloodKilled);
    const std::int64_t dKilled = dStructKilled + dFloodKilled;
    for (AreaDamage* record : {&recent, &total}) {
        Credit(record->StructureDamage, dStructure);
        Credit(record->FloodDamage, dFlood);
        Credit(record->PopulationKilled, dKilled);
        Credit(record->StructureKilled, dStructKilled);
        Credit(record->FloodKilled, dFloodKilled);
    }
    Credit(total.CitiesWithinHurricane, 1);
    Credit(game.FloodDamage, dFlood);
    Credit(game.StructureDamage, dStructure);
    Credit(game.PopulationKilled, dKilled);
}

// Damage slows as the structure fails: at 25 of 100 health lost, the factor is 0.75. The returned
// damage is the amount before the clamp.
float PlayerCity::DoStructureDamage(float s) {
    const float old = StructuralDamage;
    // Also catches a starting health of zero, which the lines below divide by.
    if (old >= StartingStructuralHealth) return 0.0f;
    const float damage = (1.0f - old / StartingStructuralHealth) *
                         ((_playerSkills->StructureDamage + Consts::structDamageRate) * s) *
                         Consts::timeStep;
    const auto unexposed = static_cast<float>(UnexposedStructureRemainingPopulation());
    const float now = std::clamp(old + damage, 0.0f, StartingStructuralHealth);
    StructuralDamage = now;
    // The share of health lost exposes the same share of the unexposed: going from 20 to 25 of 100
    // with 1000 unexposed adds 50 people.
    ExposedStructurePopulation =
        ExposedStructurePopulation + (now - old) / StartingStructuralHealth * unexposed;
    return damage;
}

float PlayerCity::DoFloodDamage(float s) {
    if (TotalFloodDamage >= StartingFloodHealth) return 0.0f;  // full: no receding either
    // Above this height a city takes no new flood damage and can only drain.
    if (_height > Consts::minFloodHeight) {
        RecedeFloodDamage();
        return 0.0f;
    }
    const float damage =
        (1.0f - TotalFloodDamage / StartingFloodHealth) *
        ((_playerSkills->FloodDamage + Consts::floodDamageRate) * (FloodIntensityMax * s)) *
        Consts::timeStep;
    const float old = FloodDamage;
    const auto unexposed = static_cast<float>(UnexposedFloodRemainingPopulation());
    const float now = std::clamp(old + damage, 0.0f, StartingFloodHealth);
    FloodDamage = now;
    TotalFloodDamage = std::clamp(TotalFloodDamage + damage, 0.0f, StartingFloodHealth);
    ExposedFloodPopulation = ExposedFloodPopulation + (now - old) / StartingFloodHealth * unexposed;
    if (damage <= 0.0f) RecedeFloodDamage();
    return damage;
}

void PlayerCity::RecedeFloodDamage() {
    const float old = FloodDamage;
    if (old <= 0.0f) return;
    // The floor gives an exact 0, which the dry tests in Tick and Step compare against.
    const float now =
        std::max(0.0f, old - FloodIntensity * Consts::floodRecedeRate *
                                 (_playerSkills->floodRecedeRateAbility + 1.0f) * Consts::timeStep);
    FloodDamage = now;
    const float exposed = ExposedFloodPopulation;
    // The step below divides by the exposed count.
    if (exposed == 0.0f) return;
    const float next = exposed - (old - now) / exposed;
    ExposedFloodPopulation = next <= 0.0f ? 0.0f : next;
}

// Kills among the exposed in proportion to the standing flood level, so deaths can go on after the
// storm has passed. The first two checks also keep both divisors, the flood health and the
// population, from being zero.
float PlayerCity::DoFloodKills() {
    if (StartingFloodHealth <= 0.0f) return 0.0f;
    const std::int64_t remaining = RemainingPopulation();
    if (remaining < 1) return 0.0f;
    const float exposed = ExposedFloodPopulation;
    const float killed = PopulationKilled;
    float kills = _collaborators->hurricaneManager.deathRate *
                  ((1.0f - killed / static_cast<float>(_population)) *
                   (exposed * (FloodDamage / StartingFloodHealth * GdpDamageMagnitude))) *
                  Consts::floodKillRate * Consts::timeStep;
    // Capped by the exposed and by the living, so neither count is driven below zero.
    kills = std::min(std::min(kills, exposed), static_cast<float>(remaining));
    if (kills == 0.0f) return 0.0f;
    ExposedFloodPopulation = exposed - kills;
    const float now = killed + kills;
    PopulationKilled = now;
    PopulationFloodKilled = PopulationFloodKilled + kills;
    // Returns what the float total really gained: 0.5 added to 16777216 is lost in rounding, and
    // the result is then 0.
    return now - killed;
}

// Works from this tick's structure damage rather than the damage standing, unlike the flood kills.
// Once the structure is wrecked, DoStructureDamage returns 0 and these deaths stop.
float PlayerCity::DoStructKills(float calcStructDmg) {
    const std::int64_t remaining = RemainingPopulation();
    if (remaining < 1) return 0.0f;
    const float exposed = ExposedStructurePopulation;
    const float killed = PopulationKilled;
    float kills = _collaborators->hurricaneManager.deathRate *
                  ((1.0f - killed / static_cast<float>(_population)) *
                   (exposed * (GdpDamageMagnitude * calcStructDmg) * Consts::structKillRate)) *
                  Consts::timeStep;
    kills = std::min(std::min(kills, exposed), static_cast<float>(remaining));
    if (kills == 0.0f) return 0.0f;
    const float now = killed + kills;
    PopulationKilled = now;
    ExposedStructurePopulation = exposed - kills;
    PopulationStructuralKilled = PopulationStructuralKilled + kills;
    return now - killed;
}

void PlayerCity::DoHurricaneStrengthFlood(float calcFloodDamage, float floodKills) {
    DoHurricaneStrength(calcFloodDamage, floodKills);
}

void PlayerCity::DoHurricaneStrengthStruct(float calcStructDamage, float structKills) {
    DoHurricaneStrength(calcStructDamage, structKills);
}

// Feeds damage and deaths back into the storm, but only while it is over water. Cities outside the
// circle pass zero damage, so they add strength through flood deaths alone.
void PlayerCity::DoHurricaneStrength(float damage, float kills) {
    hurricane::HurricaneManager& storm = _collaborators->hurricaneManager;
    if (storm.isOverLand) return;
    const float gain = (kills * Consts::strengthGainedForKill + damage) *
                       Consts::strengthGainedScale * _playerSkills->DamageGrowth *
                       storm.strengthScale * Consts::timeStep;
    // One atomic read-modify-write: the main thread changes strength too.
    if (gain != 0.0f) storm.AddStrength(gain);
}

}  // namespace galewright::damage
