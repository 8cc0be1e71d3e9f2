#pragma once

#include <array>
#include <string>

#include "platform/Collider.h"
#include "platform/Random.h"
#include "platform/Vector2.h"

namespace galewright::platform {
class ContactWorld;
class SignalBus;
}  // namespace galewright::platform
namespace galewright::progression {
class PlayerSkillAggregate;
class SkillsManager;
}  // namespace galewright::progression

namespace galewright::hurricane {

class IAreaLookup;

// A water-vapour cloud, the storm's food: it drifts, warms up to a peak, holds
// it for a while and cools away. While the storm touches it, and the player
// owns water-vapour skills, the storm drains it. Pooled: the pool makes it
// once and spawns and despawns it many times.
class Cloud final : public platform::ContactOwner {
  public:
    // The tag of a cloud's collider.
    static constexpr const char* kTag = "Cloud";
    // Collider radius per unit of temperature (a cloud's drawn scale). Small
    // enough that a drained cloud shrinks (0.064 x 0.1 per tick) more slowly
    // than a storm closes in (0.25 x 0.032 per tick); a larger cloud would
    // shrink away from the storm and only ever be nibbled at its edge.
    static constexpr float kRadiusPerTemperature = 0.1f;

    // One of the two cross-fading images of the cloud.
    struct Image {
        int sprite = 0;  // index into the template's two sprites
        float alpha = 0.0f;
        bool fadingIn = false;
    };

    // Made by the pool with its collaborators; random is the cloud's own stream.
    Cloud(platform::SignalBus& signalBus, const progression::SkillsManager& skillsManager,
          const IAreaLookup& mapManager, platform::ContactWorld& contacts, platform::Random random);
    Cloud(const Cloud&) = delete;
    Cloud& operator=(const Cloud&) = delete;

    // Handed out by the pool: a new identity at position, growing from nothing.
    void Spawn(platform::Vector2 position);
    // Returned to the pool: the object goes inactive and its contacts end.
    void Despawn();
    // One simulation step: drift, grow or cool, drain.
    void Tick();

    // Where the cloud is, in world units.
    [[nodiscard]] platform::Vector2 Position() const { return _position; }
    // True while spawned (out of the pool).
    [[nodiscard]] bool Active() const { return _active; }
    // True while the storm touches the cloud.
    [[nodiscard]] bool HurricaneInContact() const { return _hurricaneInContact; }
    // The peak temperature drawn at spawn.
    [[nodiscard]] float MaxTemp() const { return _maxTemp; }
    // The two cross-fading images, for drawing.
    [[nodiscard]] const std::array<Image, 2>& Images() const { return _images; }

    // Sets the random draws of a spawn, for tests that need exact numbers.
    void SetLife(platform::Vector2 velocity, float growthRate, float liveTime, float maxTemp);

    // A new identity at each spawn; the storm tells clouds apart by it.
    std::string Id;
    // The cloud's energy, and its drawn scale.
    float Temperature = 1.0f;

  private:
    void OnContactStart(const platform::Collider& other);
    void OnContactEnd(const platform::Collider& other);
    void Animate();
    void ApplyScale();
    std::string NewId();

    platform::SignalBus& _signalBus;
    const progression::PlayerSkillAggregate& _skills;
    const IAreaLookup& _mapManager;
    platform::Random _random;
    platform::Collider _collider;
    std::array<Image, 2> _images{};
    platform::Vector2 _position;
    platform::Vector2 _velocity;
    bool _active = false;
    bool _isOverLand = false;
    bool _hurricaneInContact = false;
    float _growthRate = 0.0f;
    float _liveTime = 0.0f;
    float _liveTimer = 0.0f;
    float _maxTemp = 0.0f;
};

}  // namespace galewright::hurricane
