/*
 * Listens for area damage reports and passes those that hold deaths, flood or structural damage to
 * the score bubble pool, placed at the area's position.
 */
#include "damage/DamageManager.h"

#include <functional>

#include "core/signals/GameSignals.h"
#include "damage/AreaDamage.h"
#include "damage/IScoreBubblePool.h"
#include "platform/SignalBus.h"

namespace galewright::damage {

DamageManager::DamageManager(platform::SignalBus& signalBus, IScoreBubblePool& scoreBubblePool)
    : _signalBus(signalBus), _scoreBubblePool(scoreBubblePool) {}

void DamageManager::Initialize() {
    using signals::AreaDamageSignal;
    // The handler captures this, and the subscription is kept in a member so that it is tied to
    // the manager's lifetime.
    _subscription = _signalBus.Subscribe<AreaDamageSignal>(
        std::function<void(const AreaDamageSignal&)>([this](const AreaDamageSignal& s) {
            if (!s.AreaDamage) return;
            const AreaDamage& record = *s.AreaDamage;
            if (record.PopulationKilled > 0 || record.FloodDamage > 0 ||
                record.StructureDamage > 0) {
                SpawnScoreBubble(record);
            }
        }));
}

void DamageManager::SpawnScoreBubble(const AreaDamage& damageResult) {
    _scoreBubblePool.Spawn(damageResult.Position, damageResult);
}

}  // namespace galewright::damage
