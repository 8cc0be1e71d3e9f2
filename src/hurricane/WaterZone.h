#pragma once

#include <vector>

#include "platform/Collider.h"
#include "platform/Vector2.h"

namespace galewright::platform {
class ContactWorld;
class SignalBus;
}  // namespace galewright::platform

namespace galewright::hurricane {

// The warm-water zone of the map: tells the storm when it enters and leaves
// warm water.
class WaterZone final : public platform::ContactOwner {
  public:
    // The tag of the zone's collider.
    static constexpr const char* kTag = "WaterZone";

    // The zone's outline in world units.
    WaterZone(platform::ContactWorld& contacts, std::vector<platform::Vector2> outline);
    WaterZone(const WaterZone&) = delete;
    WaterZone& operator=(const WaterZone&) = delete;

    // Receives the signal bus; contacts are reported from then on.
    void Init(platform::SignalBus& signalBus);

    // The zone's polygon collider.
    [[nodiscard]] const platform::Collider& Collider() const { return _collider; }

  private:
    platform::Collider _collider;
    platform::SignalBus* _signalBus = nullptr;
};

}  // namespace galewright::hurricane
