/*
 * Simulates one pooled water-vapour cloud. Spawn draws its random life and enables its collider;
 * each Tick then moves it, warms or cools it, drains it and resizes the collider to match its
 * temperature. Collider callbacks keep the storm contact flag that Tick reads, and pass contacts
 * on as signals. Despawn disables the collider again, so a cloud in the pool touches nothing.
 */
#include "hurricane/Cloud.h"

#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "core/Consts.h"
#include "core/signals/HurricaneSignals.h"
#include "hurricane/HurricaneController.h"
#include "hurricane/IAreaLookup.h"
#include "platform/ContactWorld.h"
#include "platform/SignalBus.h"
#include "progression/SkillsManager.h"

namespace galewright::hurricane {

using core::Consts;

Cloud::Cloud(platform::SignalBus& signalBus, const progression::SkillsManager& skillsManager,
             const IAreaLookup& mapManager, platform::ContactWorld& contacts,
             platform::Random random)
    : _signalBus(signalBus),
      _skills(skillsManager.SkillsAggregate()),
      _mapManager(mapManager),
      _random(random),
      _collider(contacts, kTag, this) {
    // Stays disabled until Spawn, so a cloud made in advance by the pool starts no contacts.
    _collider.SetEnabled(false);
    _collider.OnContactStart([this](const platform::Collider& other) { OnContactStart(other); });
    _collider.OnContactEnd([this](const platform::Collider& other) { OnContactEnd(other); });
    // The two images start in opposite directions so that the cloud keeps cross-fading.
    _images[0] = {0, 1.0f, false};
    _images[1] = {1, 0.0f, true};
}

// The four draws are separate declarators, which run in order; as function arguments their order
// would be unspecified and seeded ids could differ.
std::string Cloud::NewId() {
    // A version-4 GUID drawn from the cloud's own stream, so seeded runs repeat.
    const std::uint32_t a = _random.NextUInt(), b = _random.NextUInt(), c = _random.NextUInt(),
                        d = _random.NextUInt();
    // The mask and 0x8000 set the GUID variant bits: an upper half of 0xffff in c becomes 0xbfff.
    return fmt::format("{:08x}-{:04x}-4{:03x}-{:04x}-{:04x}{:08x}", a, b >> 16, b & 0xfffu,
                       (c >> 16 & 0x3fffu) | 0x8000u, c & 0xffffu, d);
}

// The order of the draws is part of a seeded run: adding or moving one changes the values after
// it.
void Cloud::Spawn(platform::Vector2 position) {
    Id = NewId();
    _position = position;
    Temperature = 0.01f;
    const float angle =
        static_cast<float>(_random.Range(0, 360)) * (std::numbers::pi_v<float> / 180.0f);
    const float speed = _random.Range(0.025f, 0.05f);
    _velocity = platform::Vector2{std::cos(angle), std::sin(angle)} * speed;
    _growthRate = _random.Range(0.1f, 0.5f);
    _liveTime = _random.Range(30.0f, 120.0f);
    _maxTemp = _random.Range(4.0f, 12.0f);
    _liveTimer = 0.0f;
    _hurricaneInContact = false;
    _isOverLand = false;
    _active = true;
    ApplyScale();
    // Enabled last, once position, radius and contact flag belong to the new life.
    _collider.SetEnabled(true);
}

// Call it after Spawn, which would overwrite these values with its own draws.
void Cloud::SetLife(platform::Vector2 velocity, float growthRate, float liveTime, float maxTemp) {
    _velocity = velocity;
    _growthRate = growthRate;
    _liveTime = liveTime;
    _maxTemp = maxTemp;
}

void Cloud::Despawn() {
    _active = false;
    // Ends a contact with the storm now, while the storm still knows this Id.
    _collider.SetEnabled(false);
    _hurricaneInContact = false;
}

void Cloud::ApplyScale() {
    _collider.SetCircle(_position, Temperature * kRadiusPerTemperature);
}

void Cloud::Animate() {
    constexpr float step = Consts::cloudMorphSpeed * Consts::timeStep;
    for (Image& image : _images) {
        image.alpha += image.fadingIn ? step : -step;
        if (image.alpha <= 0.0f) {
            image.alpha = 0.0f;
            // The sprite changes only at zero alpha, so the swap is not visible.
            image.sprite = _random.Range(0, 2);
            image.fadingIn = true;
        } else if (image.alpha >= 1.0f) {
            image.alpha = 1.0f;
            image.fadingIn = false;
        }
    }
}

void Cloud::Tick() {
    _position = _position + _velocity * Consts::timeStep;
    _isOverLand = _mapManager.GetCurrentArea(_position) != nullptr;
    ApplyScale();
    Animate();

    // The peak time counts only while the cloud sits at its peak.
    if (Temperature >= _maxTemp) {
        Temperature = _maxTemp;
        _liveTimer += Consts::timeStep;
    }
    // Once the timer passes the live time it is not reset until Spawn, so cooling does not turn
    // back into growth. A cloud drained below its peak stops the timer.
    Temperature += (_liveTimer > _liveTime ? -_growthRate : _growthRate) * Consts::timeStep;

    // Land drains like the storm does, but both together still drain only once per tick.
    if ((_hurricaneInContact || _isOverLand) && _skills.WaterVapor > 0.0f) {
        Temperature -= Consts::waterVaporDrainRate * Consts::timeStep;
    }
    ApplyScale();

    // A cloud that cools away or dries up over land without touching the storm sends no signal.
    // Despawning is left to others.
    if (Temperature <= 0.0f && _hurricaneInContact) {
        _signalBus.Fire(signals::CloudDrainedSignal{{this}});
    }
}

void Cloud::OnContactStart(const platform::Collider& other) {
    if (other.Tag() != HurricaneController::kTag) return;
    // Set before firing, so listeners already see the contact through HurricaneInContact.
    _hurricaneInContact = true;
    _signalBus.Fire(
        signals::CloudEnterSignal{{this}, dynamic_cast<HurricaneController*>(other.Owner())});
}

void Cloud::OnContactEnd(const platform::Collider& other) {
    if (other.Tag() != HurricaneController::kTag) return;
    _hurricaneInContact = false;
    _signalBus.Fire(
        signals::CloudExitSignal{{this}, dynamic_cast<HurricaneController*>(other.Owner())});
}

}  // namespace galewright::hurricane
