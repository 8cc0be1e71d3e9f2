/*
 * Advances the storm one step at a time and turns its strength into size, wind and category.
 * Signals set the water temperature, the chosen speed and the list of touched clouds, and Tick
 * reads these. Within a tick the data flows from velocity to position, from position to the land
 * flag, from there to strength, and from strength to radius and wind. Strength is also raised
 * through AddStrength from another thread, so it is changed in single atomic updates. Reset must
 * run before the first Tick, because maxStrength is 0 until then and would clamp the strength to
 * 0.
 */
#include "hurricane/HurricaneManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "core/Consts.h"
#include "core/signals/GameSignals.h"
#include "core/signals/HurricaneSignals.h"
#include "core/signals/QuestSignals.h"
#include "hurricane/Cloud.h"
#include "hurricane/HurricaneController.h"
#include "hurricane/IAreaLookup.h"
#include "hurricane/IQuestRules.h"
#include "hurricane/SpawnManager.h"
#include "hurricane/TurningManager.h"
#include "platform/Log.h"
#include "platform/SignalBus.h"
#include "progression/SkillsManager.h"

namespace galewright::hurricane {

using core::Consts;

namespace {

// How far the velocity may move toward its target in one tick.
constexpr float kVelocityStep = 0.0005f;
// Smooth-step of 0.1: the share of the gap a gust closes per tick.
constexpr float kGustSmoothing = 3.0f * 0.1f * 0.1f - 2.0f * 0.1f * 0.1f * 0.1f;

// The row index is the strength rounded down. Each row's windFrom equals the windTo of the row
// before, so wind does not jump when the strength crosses a whole number.
struct CategoryRow {
    std::int32_t category;
    std::int32_t tropicalStormCategory;
    const char* status;
    float windFrom;
    float windTo;
    float deathRate;
};

// One row per whole number of strength.
constexpr std::array<CategoryRow, 12> kCategories{{
    {0, 1, "Tropical Depression", 0.0f, 39.0f, 0.0f},
    {0, 2, "Tropical Storm", 39.0f, 74.0f, 0.0f},
    {1, 0, "Category 1", 74.0f, 96.0f, 0.0f},
    {2, 0, "Category 2", 96.0f, 111.0f, 0.02f},
    {3, 0, "Category 3", 111.0f, 130.0f, 0.02f},
    {4, 0, "Category 4", 130.0f, 157.0f, 0.5f},
    {5, 0, "Category 5", 157.0f, 200.0f, 1.0f},
    {6, 0, "Category 6", 200.0f, 320.0f, 1.0f},
    {7, 0, "Category 7", 320.0f, 420.0f, 1.0f},
    {8, 0, "Category 8", 420.0f, 550.0f, 1.0f},
    {9, 0, "Category 9", 550.0f, 650.0f, 2.0f},
    {10, 0, "Category 10", 650.0f, 900.0f, 30.0f},
}};

}  // namespace

// Built from the table UpdateStatus reads, so the bands agree with the wind the storm reports.
std::vector<HurricaneManager::CategoryBand> HurricaneManager::CategoryBands() {
    std::vector<CategoryBand> bands;
    bands.reserve(kCategories.size());
    for (const CategoryRow& row : kCategories)
        bands.push_back({row.status, row.windFrom, row.windTo});
    return bands;
}

HurricaneManager::HurricaneManager(Collaborators c, platform::Random gustTimerRandom,
                                   platform::Random gustRandom)
    : strength(Consts::hurricaneStartStrength),
      _signalBus(c.signalBus),
      _log(c.log),
      _turningManager(c.turningManager),
      _skills(c.skillsManager.SkillsAggregate()),
      _spawnManager(c.spawnManager),
      _mapManager(c.mapManager),
      _quest(c.quest),
      _hurricane(c.hurricane),
      _gustRandom(gustRandom),
      _gustSpeedTimer([this] { UpdateGustSpeed(); }, 1, 5, c.clock, gustTimerRandom) {
    using namespace signals;
    auto& bus = _signalBus;
    _subscriptions.Add(bus.Subscribe<HurricaneSpeedSignal>(
        [this](const HurricaneSpeedSignal& s) { _speed = s.Speed; }));
    _subscriptions.Add(bus.Subscribe<CloudEnterSignal>([this](const CloudEnterSignal& s) {
        // The signal bus is shared, so only contacts that name this storm's own controller are
        // counted.
        if (s.Hurricane == &_hurricane) OnCloudEnter(s.CloudController);
    }));
    _subscriptions.Add(bus.Subscribe<CloudExitSignal>([this](const CloudExitSignal& s) {
        if (s.Hurricane == &_hurricane) OnCloudExit(s.CloudController);
    }));
    _subscriptions.Add(bus.Subscribe<WaterZoneEnterSignal>([this] { _waterTemp = 1.0f; }));
    _subscriptions.Add(bus.Subscribe<WaterZoneExitSignal>([this] { _waterTemp = 0.0f; }));
    _subscriptions.Add(bus.Subscribe<GameReadySignal>([this] { Reset(); }));
    _subscriptions.Add(bus.Subscribe<GameResetSignal>([this] { Reset(); }));
}

// Near strength 5 a float moves in steps of about 0.00000048, so adding 0.0000001 leaves exactly 5
// and the whole gain goes to the carry. The old value is captured inside the update because
// another thread may change strength just before it. The remainder is negative when the sum was
// rounded up.
void HurricaneManager::AddStrength(float amount) {
    float before = 0.0f;
    const float after = strength.Update([&before, amount](float s) {
        before = s;
        return s + amount;
    });
    // The rounding of this one addition, worked out in double precision.
    const double lost =
        static_cast<double>(before) + static_cast<double>(amount) - static_cast<double>(after);
    if (lost != 0.0) _strengthNotYetAdded.Add(static_cast<float>(lost));
}

bool HurricaneManager::Dead() const {
    return strength <= Consts::hurricaneMinStrength;
}

// The order matters: strength needs this tick's land flag and cloud average, and size and status
// need the new strength. The gust timer comes last, so a new gust target is drawn from the fresh
// wind speed and first followed on the next tick.
void HurricaneManager::Tick() {
    if (Dead()) return;
    UpdateVelocity();
    UpdatePositioning();
    UpdateCloudEnergy();
    UpdateStrength();
    UpdateSize();
    UpdateWindSpeed();
    UpdateStatus();
    _gustSpeedTimer.Tick();
}

platform::Vector2 HurricaneManager::CalculateVelocity(float direction) const {
    // The velocity skill limits how much of the chosen speed counts. The factor never drops below
    // 1, and the inner max keeps the clamp's upper bound from falling below its lower one.
    const float maxFactor =
        1.0f + Consts::speedScale * static_cast<float>(_skills.HurricaneVelocity.Load());
    const float s = std::clamp(1.0f + Consts::speedScale * static_cast<float>(_speed.Load()), 1.0f,
                               std::max(1.0f, maxFactor));
    // Direction 0 points along positive x and 90 along positive y.
    const float theta = direction * (std::numbers::pi_v<float> / 180.0f);
    return platform::Vector2{std::cos(theta), std::sin(theta)} * (s * Consts::accelMulti);
}

void HurricaneManager::UpdateVelocity() {
    // The aim may jump at once, but the real velocity follows by at most kVelocityStep per tick,
    // so the storm turns and speeds up gradually.
    velocityCalc = CalculateVelocity(_turningManager.TurningDirection);
    velocity.Store(platform::MoveTowards(velocity.Load(), velocityCalc, kVelocityStep));
}

// Uses the same aim and step size as UpdateVelocity, so a forecast steers as the storm itself
// does.
void HurricaneManager::PredictVelocity(float direction, platform::Vector2& target) const {
    StepTowardAim(CalculateVelocity(direction), target);
}

void HurricaneManager::StepTowardAim(platform::Vector2 aim, platform::Vector2& target) {
    target = platform::MoveTowards(target, aim, kVelocityStep);
}

void HurricaneManager::UpdatePositioning() {
    const platform::Vector2 p = position.Load() + velocity.Load() * Consts::timeStep;
    position.Store(p);
    // A null area means open sea.
    damage::PlayerArea* area = _mapManager.GetCurrentArea(p);
    CurrentArea = area;
    const bool overLand = area != nullptr;
    if (overLand != isOverLand) {
        _log.Info(fmt::format("Hurricane iOverLand={}", overLand ? "True" : "False"));
    }
    isOverLand = overLand;
}

void HurricaneManager::UpdateCloudEnergy() {
    // Spent clouds are dropped here without waiting for their exit signal, since their zero would
    // pull the average down.
    std::erase_if(_drainingClouds, [](const Cloud* c) { return c->Temperature <= 0.0f; });
    float sum = 0.0f;
    for (const Cloud* c : _drainingClouds) sum += c->Temperature;
    // A mean, not a sum: clouds at 2 and 4 give 3, and touching more clouds of equal temperature
    // adds no extra growth.
    _averageCloudTemp =
        _drainingClouds.empty() ? 0.0f : sum / static_cast<float>(_drainingClouds.size());
}

void HurricaneManager::UpdateStrength() {
    // The small gains kept since the last step go in first, so that the
    // ceiling below applies to them; what still does not fit is kept again.
    float kept = 0.0f;
    // Taking the carry and zeroing it in one update keeps a remainder that another thread adds at
    // the same moment.
    _strengthNotYetAdded.Update([&kept](float k) {
        kept = k;
        return 0.0f;
    });
    if (kept != 0.0f) AddStrength(kept);

    // Only one decay applies: land comes before a nearby city, and the city before cold water.
    // Over warm water, away from both, there is none.
    float decay = 0.0f;
    if (isOverLand) {
        decay = Consts::rateOfLandDecay - _skills.LandStrength;
    } else if (CityWithinHurricane) {
        decay = Consts::rateOfHurricaneDecayNearCity;
    } else if (std::fabs(_waterTemp) < 0.01f) {
        decay = Consts::rateOfDecayDefault;
    }
    const float delta =
        (_waterTemp * (_skills.WaterStrength * Consts::waterGrowthRate) +
         _averageCloudTemp * (_skills.WaterVapor * Consts::waterVaporGrowthRate) - decay) *
        Consts::netStrengthMulti * Consts::timeStep;

    // One read-modify-write with the clamp, so that strength the damage model
    // adds meanwhile on its thread is never overwritten.
    bool died = false;
    // Staying just under the maximum keeps the strength out of the next table row: a maximum of 6
    // stops at 5.999, which is still row 5, Category 4.
    const float ceiling = maxStrength - 0.001f;
    const float now = strength.Update([&](float s) {
        const float next = s + delta;
        // Judged on the value before clamping, and assigned anew on each run of the update so that
        // it matches the value stored.
        died = next <= Consts::hurricaneMinStrength;
        return std::clamp(next, 0.0f, std::max(0.0f, ceiling));
    });
    if (died) {
        _signalBus.Fire(signals::QuestFailedSignal{_quest.Quest(), kDiedReason});
    }

    // Only the quest game of the flooded world scales by its higher ceiling.
    const float divisor = _quest.Scenario() == core::GameScenario::GlobalWarming
                              ? Consts::gwHurricaneMaxStrength
                              : Consts::hurricaneMaxStrength;
    // Falls as the storm grows: half the divisor gives 0.5, and from three quarters upwards it
    // stays at 0.25.
    strengthScale = std::clamp(1.0f - now / divisor, 0.25f, 1.0f);
}

void HurricaneManager::UpdateSize() {
    radius = strength * 0.5f;
}

void HurricaneManager::UpdateWindSpeed() {
    // Closes 2.8 percent of the gap per tick: from 0 toward 10 the gust goes to 0.28, then about
    // 0.55.
    gustSpeed = gustSpeed + (targetGustSpeed - gustSpeed) * kGustSmoothing;
}

void HurricaneManager::UpdateStatus() {
    // Cleared first so that the early return below leaves no category behind.
    category = 0;
    tropicalStormCategory = 0;
    const float s = strength;
    const float whole = std::floor(s);
    const float fraction = s - whole;
    if (whole < 0.0f || whole >= static_cast<float>(kCategories.size())) {
        // Beyond the table: no category, no wind; the status text stays.
        windSpeed = 0.0f;
        return;
    }
    const CategoryRow& row = kCategories[static_cast<std::size_t>(whole)];
    category = row.category;
    tropicalStormCategory = row.tropicalStormCategory;
    stormStatus = row.status;
    // Strength 2.5 picks row 2, Category 1, and gives 74 + 0.5 * 22 = 85 mph.
    windSpeed = row.windFrom + fraction * (row.windTo - row.windFrom);
    deathRate = row.deathRate;
}

void HurricaneManager::UpdateGustSpeed() {
    // With gustStrength at 0.1 and a wind of 100 mph, the new target lies between 0 and 10 mph.
    targetGustSpeed = _gustRandom.Range(0.0f, windSpeed * gustStrength);
}

void HurricaneManager::OnCloudEnter(Cloud* cloud) {
    // Matching by Id keeps a repeated enter signal from counting one cloud twice in the average.
    const bool known = std::any_of(_drainingClouds.begin(), _drainingClouds.end(),
                                   [cloud](const Cloud* c) { return c->Id == cloud->Id; });
    if (known) return;
    _drainingClouds.push_back(cloud);
    _log.Trace("Added cloud " + cloud->Id);
}

void HurricaneManager::OnCloudExit(const Cloud* cloud) {
    const auto it = std::find_if(_drainingClouds.begin(), _drainingClouds.end(),
                                 [cloud](const Cloud* c) { return c->Id == cloud->Id; });
    // The cloud may already be gone, because UpdateCloudEnergy removes spent ones itself.
    if (it == _drainingClouds.end()) return;
    _log.Trace("Removed cloud " + (*it)->Id);
    _drainingClouds.erase(it);
}

void HurricaneManager::Reset() {
    category = 0;
    tropicalStormCategory = 0;
    strength = Consts::hurricaneStartStrength;
    // The carry belongs to the old storm and would otherwise be added to the new one on its first
    // tick.
    _strengthNotYetAdded = 0.0f;

    // Without a spawn point the storm keeps its present position and velocity.
    if (const SpawnPoint* spawn = _spawnManager.StartFor(_quest)) {
        position.Store(spawn->Position);
        velocity.Store(spawn->Velocity);
    }
    // A storm starts at sea: a retry after a death over land must not carry
    // the old storm's landfall into the first tick of the new one.
    isOverLand = false;

    if (core::IsGlobalWarming(_quest.Scenario())) {
        maxStrength = Consts::gwHurricaneMaxStrength;
        maxWindSpeed = Consts::gwHurricaneMaxWindSpeed;
    } else {
        maxStrength = Consts::hurricaneMaxStrength;
        maxWindSpeed = Consts::hurricaneMaxWindSpeed;
    }
    // Outside free play the quest's ceiling replaces the one chosen above, while maxWindSpeed
    // stays. With no quest ceiling the ordinary maximum applies, even in a warming scenario.
    if (!core::IsFreePlay(_quest.Scenario())) {
        const auto questCeiling = _quest.MaxStrength();
        maxStrength =
            questCeiling ? static_cast<float>(*questCeiling) : Consts::hurricaneMaxStrength;
    }
    // Only a request: the controller clears the trail in its next Frame, after it has read the new
    // position.
    _hurricane.ResetTrail = true;
}

}  // namespace galewright::hurricane
