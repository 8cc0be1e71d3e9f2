#include "hurricane/HurricaneController.h"

#include <algorithm>

#include "core/signals/GameSignals.h"
#include "hurricane/HurricaneManager.h"
#include "hurricane/IPathLineSource.h"
#include "platform/ContactWorld.h"
#include "platform/SignalBus.h"

namespace galewright::hurricane {

HurricaneController::HurricaneController(platform::ContactWorld& contacts)
    : _collider(contacts, kTag, this) {}

void HurricaneController::Init(platform::SignalBus& signalBus,
                               const HurricaneManager& hurricaneManager,
                               const IPathLineSource* pathWorker) {
    _hurricaneManager = &hurricaneManager;
    _pathWorker = pathWorker;
    _trailEnabled = false;
    _subscriptions.Add(signalBus.Subscribe<signals::GameReadySignal>([this] { Reset(); }));
    FollowModel();
}

void HurricaneController::FollowModel() {
    if (!_hurricaneManager) return;
    // The collider is a unit circle scaled by the storm's radius.
    _collider.SetCircle(_hurricaneManager->position.Load(), _hurricaneManager->radius);
}

void HurricaneController::Frame() {
    if (!_hurricaneManager) return;
    _position = _hurricaneManager->position.Load();
    const float radius = _hurricaneManager->radius;
    _scale = {radius, radius};
    if (ResetTrail) {
        ResetTrail = false;
        ClearTrail();
    }
    if (_pathWorker) {
        if (const auto path = _pathWorker->PathLine()) ApplyPathLine(*path);
    }
    // The trail records where the object now stands, so after a retry the new
    // track starts at the spawn point.
    ExtendTrail();
}

void HurricaneController::ApplyPathLine(std::span<const platform::Vector2> points) {
    const std::size_t count = std::min(points.size(), kPathLinePoints);
    std::copy_n(points.begin(), count, _pathLine.begin());
    _pathLineSet = std::max(_pathLineSet, count);
}

void HurricaneController::Reset() {
    ClearTrail();
    _trailEnabled = true;
}

void HurricaneController::ClearTrail() {
    _trail.clear();
}

void HurricaneController::ExtendTrail() {
    if (!_trailEnabled) return;
    if (!_trail.empty() && (_position - _trail.back()).Length() < kTrailMinVertexDistance) {
        return;
    }
    if (_trail.size() >= kTrailMaxPoints) {
        // Drop the oldest tenth at once rather than shifting every frame.
        _trail.erase(_trail.begin(), _trail.begin() + kTrailMaxPoints / 10);
    }
    _trail.push_back(_position);
}

}  // namespace galewright::hurricane
