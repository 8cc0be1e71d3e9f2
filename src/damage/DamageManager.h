#pragma once

#include "platform/Subscription.h"

namespace galewright::platform {
class SignalBus;
}

namespace galewright::damage {

class AreaDamage;
class IScoreBubblePool;

// Turns every area damage report that holds deaths, flood or structural
// damage into a score bubble over the area.
class DamageManager {
  public:
    DamageManager(platform::SignalBus& signalBus, IScoreBubblePool& scoreBubblePool);
    DamageManager(const DamageManager&) = delete;
    DamageManager& operator=(const DamageManager&) = delete;

    // Subscribes to AreaDamageSignal; once, when the game scene starts.
    void Initialize();
    // Shows a bubble for the record at its area's centre.
    void SpawnScoreBubble(const AreaDamage& damageResult);

  private:
    platform::SignalBus& _signalBus;
    IScoreBubblePool& _scoreBubblePool;
    platform::Subscription _subscription;
};

}  // namespace galewright::damage
