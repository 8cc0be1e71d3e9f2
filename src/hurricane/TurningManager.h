#pragma once

#include "platform/RelaxedAtomic.h"
#include "platform/Subscription.h"

namespace galewright::platform {
class SignalBus;
}
namespace galewright::progression {
class PlayerSkillAggregate;
class SkillsManager;
}  // namespace galewright::progression

namespace galewright::hurricane {

class IQuestRules;
class SpawnManager;

// The storm's heading and its turn budget. Holding a turn button turns the
// heading and uses the budget; released, the budget refills; an exhausted
// budget must refill past a minimum before the storm turns again.
class TurningManager {
  public:
    // Resets to the spawn heading, then listens for the start of the game
    // (turn skills) and for retries (defaults again).
    TurningManager(platform::SignalBus& signalBus, const progression::SkillsManager& skills,
                   const SpawnManager& spawnManager, const IQuestRules& quest);
    TurningManager(const TurningManager&) = delete;
    TurningManager& operator=(const TurningManager&) = delete;

    // One simulation step with the buttons as they are held.
    void Tick(bool left, bool right);
    // The budget as a fraction of a full one.
    [[nodiscard]] float TurnPercentage() const;
    // True while an exhausted budget refills toward the minimum.
    [[nodiscard]] bool Recovering() const { return _recovering; }

    // Heading in degrees, 0 along +x, 90 along +y, kept in [0, 360]. Read by
    // the path forecast on its own thread.
    platform::RelaxedAtomic<float> TurningDirection{270.0f};
    float TurnAmountRemaining = 0.0f;
    float TurnSpeed = 0.0f;
    float TurnDepletionRate = 0.0f;
    float TurnRecoveryRate = 0.0f;

  private:
    void Reset();
    void ApplyTurnSkills();

    const progression::PlayerSkillAggregate& _skills;
    const SpawnManager& _spawnManager;
    const IQuestRules& _quest;
    bool _recovering = false;
    platform::SubscriptionSet _subscriptions;
};

}  // namespace galewright::hurricane
