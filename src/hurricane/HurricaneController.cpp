#include "hurricane/HurricaneController.h"

#include "core/signals/GameSignals.h"
#include "hurricane/HurricaneManager.h"
#include "platform/ContactWorld.h"
#include "platform/SignalBus.h"

namespace galewright::hurricane {

HurricaneController::HurricaneController(platform::ContactWorld& contacts)
    : _collider(contacts, kTag, this) {}

void HurricaneController::Init(platform::SignalBus& signalBus,
                               const HurricaneManager& hurricaneManager) {
    _hurricaneManager = &hurricaneManager;
    _trailEnabled = false;
    _subscriptions.Add(signalBus.Subscribe<signals::GameReadySignal>([this] { Reset(); }));
    FollowModel();
}

void HurricaneController::FollowModel() {
    if (!_hurricaneManager) return;
    // The collider is a unit circle scaled by the storm's radius.
    _collider.SetCircle(_hurricaneManager->position.Load(), _hurricaneManager->radius);
}

void HurricaneController::Reset() {
    ResetTrail = false;
    _trailEnabled = true;
}

}  // namespace galewright::hurricane
