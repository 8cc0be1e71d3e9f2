/*
 * Turns collider contacts between the zone and the storm into enter and exit signals on the bus.
 * Contacts with other tags are ignored, and so are those that come before Init supplies the bus.
 */
#include "hurricane/WaterZone.h"

#include "core/signals/HurricaneSignals.h"
#include "hurricane/HurricaneController.h"
#include "platform/ContactWorld.h"
#include "platform/SignalBus.h"

namespace galewright::hurricane {

WaterZone::WaterZone(platform::ContactWorld& contacts, std::vector<platform::Vector2> outline)
    : _collider(contacts, kTag, std::move(outline), this) {
    _collider.OnContactStart([this](const platform::Collider& other) {
        if (_signalBus && other.Tag() == HurricaneController::kTag) {
            _signalBus->Fire(signals::WaterZoneEnterSignal{});
        }
    });
    _collider.OnContactEnd([this](const platform::Collider& other) {
        if (_signalBus && other.Tag() == HurricaneController::kTag) {
            _signalBus->Fire(signals::WaterZoneExitSignal{});
        }
    });
}

void WaterZone::Init(platform::SignalBus& signalBus) {
    // Only the address is kept, so the bus must outlive the zone's contacts.
    _signalBus = &signalBus;
}

}  // namespace galewright::hurricane
