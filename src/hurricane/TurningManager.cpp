#include "hurricane/TurningManager.h"

#include <algorithm>

#include "core/Consts.h"
#include "core/signals/GameSignals.h"
#include "hurricane/SpawnManager.h"
#include "platform/SignalBus.h"
#include "progression/SkillsManager.h"

namespace galewright::hurricane {

using core::Consts;

TurningManager::TurningManager(platform::SignalBus& signalBus,
                               const progression::SkillsManager& skills,
                               const SpawnManager& spawnManager, const IQuestRules& quest)
    : _skills(skills.SkillsAggregate()), _spawnManager(spawnManager), _quest(quest) {
    Reset();
    _subscriptions.Add(
        signalBus.Subscribe<signals::GameReadySignal>([this] { ApplyTurnSkills(); }));
    _subscriptions.Add(signalBus.Subscribe<signals::GameResetSignal>([this] { Reset(); }));
}

void TurningManager::Reset() {
    TurnRecoveryRate = Consts::defaultTurnRecoveryRate;
    TurningDirection = 270.0f;
    TurnAmountRemaining = Consts::defaultMaxTurnAmount;
    TurnSpeed = Consts::defaultTurnSpeed;
    TurnDepletionRate = Consts::defaultTurnDepletionRate;
    if (const SpawnPoint* spawn = _spawnManager.StartFor(_quest)) TurningDirection = spawn->Angle;
    // _recovering is kept; the full budget clears it on the first tick without turning.
}

void TurningManager::ApplyTurnSkills() {
    // Only the start of a game applies them; a retry's Reset goes back to the defaults.
    TurnSpeed = static_cast<float>(_skills.TurnSpeed.Load()) + Consts::defaultTurnSpeed;
    TurnRecoveryRate = _skills.TurnRecoveryRate.Load() + Consts::defaultTurnRecoveryRate;
}

void TurningManager::Tick(bool left, bool right) {
    const float omega = right ? -TurnSpeed : TurnSpeed;
    // A held left button keeps draining a recovering budget; a held right one does not.
    const bool turning = left || (right && !_recovering);
    if (turning) {
        TurnAmountRemaining -= TurnDepletionRate * Consts::timeStep;
        if (TurnAmountRemaining > 0.0f && !_recovering) {
            float heading = TurningDirection + omega * Consts::timeStep;
            // Set to the bound, not wrapped: the heading stays in [0, 360].
            if (heading > 360.0f) {
                heading = 0.0f;
            } else if (heading < 0.0f) {
                heading = 360.0f;
            }
            TurningDirection = heading;
        } else {
            _recovering = true;
        }
    } else {
        TurnAmountRemaining += TurnRecoveryRate * Consts::timeStep;
        if (TurnAmountRemaining > Consts::minimumTurningAmount) _recovering = false;
    }
    TurnAmountRemaining = std::clamp(TurnAmountRemaining, 0.0f, Consts::defaultMaxTurnAmount);
}

float TurningManager::TurnPercentage() const {
    return TurnAmountRemaining / Consts::defaultMaxTurnAmount;
}

}  // namespace galewright::hurricane
