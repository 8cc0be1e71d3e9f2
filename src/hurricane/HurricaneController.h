#pragma once

#include "platform/Collider.h"
#include "platform/Subscription.h"

namespace galewright::platform {
class ContactWorld;
class SignalBus;
}  // namespace galewright::platform

namespace galewright::hurricane {

class HurricaneManager;

// The storm's scene object: follows the model's position and radius, carries
// the "Hurricane" collider that clouds and the warm-water zone react to, and
// keeps the trail state of the drawn track. Its identity is what cloud
// signals name as the storm.
class HurricaneController final : public platform::ContactOwner {
  public:
    // The tag that clouds and the water zone look for.
    static constexpr const char* kTag = "Hurricane";

    // Registers the storm's collider (empty until the model is known).
    explicit HurricaneController(platform::ContactWorld& contacts);
    HurricaneController(const HurricaneController&) = delete;
    HurricaneController& operator=(const HurricaneController&) = delete;

    // Receives the collaborators; the trail stays off until the game is ready.
    void Init(platform::SignalBus& signalBus, const HurricaneManager& hurricaneManager);
    // Moves the object and its collider to the model's centre and radius.
    void FollowModel();
    // Clears the trail and turns it on.
    void Reset();

    // The storm's "Hurricane" collider.
    [[nodiscard]] const platform::Collider& Collider() const { return _collider; }
    // True once the game is ready: the track is drawn from then on.
    [[nodiscard]] bool TrailEnabled() const { return _trailEnabled; }

    // Set by the model's reset: the trail is cleared on the next frame.
    bool ResetTrail = false;

  private:
    platform::Collider _collider;
    const HurricaneManager* _hurricaneManager = nullptr;
    bool _trailEnabled = false;
    platform::SubscriptionSet _subscriptions;
};

}  // namespace galewright::hurricane
