#pragma once

#include <cstdint>

#include "platform/Subscription.h"
#include "ui/UiContext.h"
#include "ui/panels/BaseUI.h"

namespace galewright::platform {
class SignalBus;
}
namespace galewright::platform::ui {
class Button;
class Label;
}  // namespace galewright::platform::ui
namespace galewright::progression {
class SkillsManager;
}

namespace galewright::ui::hud {

// The storm's speed selector: faster and slower buttons around the chosen
// level, from 0 up to the level the speed skills allow. Every press sends
// HurricaneSpeedSignal with the level, also when it stays the same. Without
// a speed skill the selector hides itself when the game becomes ready.
class SpeedUI final : public BaseUI {
  public:
    // Where the selector's prefab lives.
    static constexpr const char* kPrefab = "Prefabs/UI/Hud/SpeedUI";

    // Binds the widgets (throws PrefabError naming a missing one), subscribes
    // to GameReadySignal, wires both buttons and starts the per-frame text.
    SpeedUI(platform::ui::PrefabInstance panel, const UiContext& ui, platform::SignalBus& signalBus,
            const progression::SkillsManager& skillsManager);

    // Flips the selector between shown and hidden.
    void Toggle() override;

    // The chosen level.
    [[nodiscard]] std::int32_t Speed() const { return _speed; }
    // The highest level the skills allow, as read when the game became ready.
    [[nodiscard]] std::int32_t MaxSpeed() const { return _maxSpeed; }

    platform::ui::Button& FastButton;
    platform::ui::Button& SlowButton;
    platform::ui::Label& SpeedText;

  private:
    void Step(std::int32_t change);

    platform::SignalBus& _signalBus;
    const progression::SkillsManager& _skillsManager;
    std::int32_t _speed = 0;
    std::int32_t _maxSpeed = 0;
    platform::SubscriptionSet _subscriptions;
};

}  // namespace galewright::ui::hud
