#include "hurricane/SpawnPoint.h"

#include <cmath>
#include <numbers>

namespace galewright::hurricane {

SpawnPoint::SpawnPoint(std::string name, platform::Vector2 position, float rotationDegrees)
    : _name(std::move(name)), _placedAt(position), _rotationDegrees(rotationDegrees) {}

void SpawnPoint::Init() {
    Position = _placedAt;
    const float radians = _rotationDegrees * (std::numbers::pi_v<float> / 180.0f);
    // The object's right direction, rotated about the axis out of the map.
    Velocity = platform::Vector2{std::cos(radians), std::sin(radians)} * kStartSpeed;
    Angle = _rotationDegrees;
}

}  // namespace galewright::hurricane
