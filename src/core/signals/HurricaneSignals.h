#pragma once

#include <cstdint>

#include "core/signals/SignalPayloads.h"

// Signals of the storm, its steering, the clouds and the warm water.
namespace galewright::signals {

// The speed panel chose a new speed step for the storm.
struct HurricaneSpeedSignal {
    const std::int32_t Speed;
};
// A turn button went down.
struct HurricaneTurnStartSignal {};
// A turn button went up.
struct HurricaneTurnEndSignal {};

// Base of the cloud signals: the cloud concerned.
struct CloudSignal {
    hurricane::Cloud* const CloudController;
};
// The storm started touching a cloud.
struct CloudEnterSignal : CloudSignal {
    hurricane::HurricaneController* const Hurricane;
};
// The storm stopped touching a cloud.
struct CloudExitSignal : CloudSignal {
    hurricane::HurricaneController* const Hurricane;
};
// A cloud the storm touches has been drained to nothing.
struct CloudDrainedSignal : CloudSignal {};

// The storm entered the warm-water zone.
struct WaterZoneEnterSignal {};
// The storm left the warm-water zone.
struct WaterZoneExitSignal {};

}  // namespace galewright::signals
