#pragma once

#include <string>

#include "platform/Vector2.h"

namespace galewright::hurricane {

// A place on the map where a storm may start, with its start heading. Placed
// in the scene layout by position and rotation; Init reads the placement.
class SpawnPoint {
  public:
    // Start speed along the spawn point's heading, in world units per second.
    static constexpr float kStartSpeed = 0.4f;

    // A spawn point named in the layout, at position, rotated by
    // rotationDegrees about the axis out of the map.
    SpawnPoint(std::string name, platform::Vector2 position, float rotationDegrees);
    virtual ~SpawnPoint() = default;
    SpawnPoint(const SpawnPoint&) = default;
    SpawnPoint& operator=(const SpawnPoint&) = default;

    // Fills Position, Velocity and Angle from the placement.
    void Init();
    // The object's name in the layout.
    [[nodiscard]] const std::string& Name() const { return _name; }

    platform::Vector2 Position;
    // kStartSpeed along the heading: (cos, sin) of Angle.
    platform::Vector2 Velocity;
    // Start heading in degrees, 0 along +x, 90 along +y.
    float Angle = 0.0f;

  private:
    std::string _name;
    platform::Vector2 _placedAt;
    float _rotationDegrees;
};

}  // namespace galewright::hurricane
