#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ISimulationStep.h"
#include "core/ThreadIntervalTimer.h"
#include "platform/AtomicVector2.h"
#include "platform/Random.h"
#include "platform/RelaxedAtomic.h"
#include "platform/Subscription.h"
#include "platform/Vector2.h"

namespace galewright::damage {
class PlayerArea;
}
namespace galewright::platform {
class IClock;
class Log;
class SignalBus;
}  // namespace galewright::platform
namespace galewright::progression {
class PlayerSkillAggregate;
class SkillsManager;
}  // namespace galewright::progression

namespace galewright::hurricane {

class Cloud;
class HurricaneController;
class IAreaLookup;
class IQuestRules;
class SpawnManager;
class TurningManager;

// The physical model of the player's storm: where it is and where it moves,
// how strong it is, what category and wind that strength means, and when it
// dies. Advanced once per simulation tick on the main thread.
//
// Worker threads read the shared numbers below while the main thread writes
// them: each is an atomic 32-bit value (a reader may mix two ticks). The
// damage model adds to strength from its own thread, so every change of
// strength is one atomic read-modify-write and no update is lost.
class HurricaneManager final : public core::ISimulationStep {
  public:
    // The reason given when the storm dies.
    static constexpr const char* kDiedReason = "Hurricane has died.";

    // Everything the model works with, in one place.
    struct Collaborators {
        platform::SignalBus& signalBus;
        platform::Log& log;
        const platform::IClock& clock;
        TurningManager& turningManager;
        const progression::SkillsManager& skillsManager;
        const SpawnManager& spawnManager;
        const IAreaLookup& mapManager;
        const IQuestRules& quest;
        HurricaneController& hurricane;
    };

    // The band of sustained wind (mph) one whole number of strength spans,
    // with the status the storm then shows.
    struct CategoryBand {
        std::string status;
        float windFrom = 0.0f;
        float windTo = 0.0f;
    };
    // Every band, weakest first, for screens that shade them.
    [[nodiscard]] static std::vector<CategoryBand> CategoryBands();

    // Sets the initial values and subscribes to its signals. The two streams
    // drive the gust timer's intervals and the gust sizes.
    HurricaneManager(Collaborators collaborators, platform::Random gustTimerRandom,
                     platform::Random gustRandom);
    HurricaneManager(const HurricaneManager&) = delete;
    HurricaneManager& operator=(const HurricaneManager&) = delete;

    // One simulation step; a dead storm stays frozen.
    void Tick() override;
    // One velocity step of a forecast storm heading toward direction (degrees),
    // applied to target. Writes no storm state; safe on the forecast thread.
    void PredictVelocity(float direction, platform::Vector2& target) const;
    // The velocity a forecast storm heading toward direction (degrees) steers
    // to; safe on the forecast thread. It holds for a whole forecast.
    [[nodiscard]] platform::Vector2 ForecastAim(float direction) const {
        return CalculateVelocity(direction);
    }
    // One velocity step of a forecast storm toward an aim from ForecastAim,
    // applied to target: PredictVelocity without working the aim out again.
    static void StepTowardAim(platform::Vector2 aim, platform::Vector2& target);
    // Sustained wind plus the current gust, in mph.
    [[nodiscard]] float TotalWindSpeed() const { return windSpeed + gustSpeed; }
    // Adds strength from damage done, as one atomic step; safe on any thread.
    // The ceiling applies on the next tick. Whatever of the gain the
    // strength's precision cannot hold is kept and added on the next tick.
    void AddStrength(float amount);
    // True once strength has fallen to the minimum: the storm no longer moves.
    [[nodiscard]] bool Dead() const;
    // The clouds the storm is touching and draining.
    [[nodiscard]] const std::vector<Cloud*>& DrainingClouds() const { return _drainingClouds; }
    // 1 while over the warm-water zone, 0 after leaving it.
    [[nodiscard]] float WaterTemp() const { return _waterTemp; }

    float gustStrength = 0.1f;
    // Storm centre in world units (the plane's z is always 0).
    platform::AtomicVector2 position;
    platform::RelaxedAtomic<float> strength;
    std::string stormStatus;
    platform::RelaxedAtomic<std::int32_t> category{0};
    platform::RelaxedAtomic<std::int32_t> tropicalStormCategory{0};
    platform::RelaxedAtomic<float> windSpeed{0.0f};
    platform::RelaxedAtomic<float> targetGustSpeed{0.0f};
    platform::RelaxedAtomic<float> gustSpeed{0.0f};
    platform::RelaxedAtomic<float> radius{1.0f};
    platform::RelaxedAtomic<bool> isOverLand{false};
    platform::AtomicVector2 velocity;
    float maxWindSpeed = 0.0f;
    platform::RelaxedAtomic<float> deathRate{0.0f};
    platform::RelaxedAtomic<float> strengthScale{0.0f};
    platform::RelaxedAtomic<bool> CityWithinHurricane{false};
    platform::RelaxedAtomic<damage::PlayerArea*> CurrentArea{nullptr};
    platform::Vector2 velocityCalc;
    float maxStrength = 0.0f;

  private:
    void Reset();
    void UpdateVelocity();
    [[nodiscard]] platform::Vector2 CalculateVelocity(float direction) const;
    void UpdatePositioning();
    void UpdateCloudEnergy();
    void UpdateStrength();
    void UpdateSize();
    void UpdateWindSpeed();
    void UpdateStatus();
    void UpdateGustSpeed();
    void OnCloudEnter(Cloud* cloud);
    void OnCloudExit(const Cloud* cloud);

    platform::SignalBus& _signalBus;
    platform::Log& _log;
    TurningManager& _turningManager;
    const progression::PlayerSkillAggregate& _skills;
    const SpawnManager& _spawnManager;
    const IAreaLookup& _mapManager;
    const IQuestRules& _quest;
    HurricaneController& _hurricane;

    // Gains from damage that the strength could not hold yet. A city's gain
    // in one step is often far below the strength's precision (a few tenths
    // of a millionth near strength 5), so adding it alone would lose it.
    platform::RelaxedAtomic<float> _strengthNotYetAdded{0.0f};
    std::vector<Cloud*> _drainingClouds;
    float _averageCloudTemp = 0.0f;
    platform::RelaxedAtomic<std::int32_t> _speed{0};
    float _waterTemp = 1.0f;
    platform::Random _gustRandom;
    core::ThreadIntervalTimer _gustSpeedTimer;
    platform::SubscriptionSet _subscriptions;
};

}  // namespace galewright::hurricane
