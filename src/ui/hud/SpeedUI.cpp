/*
 * Turns presses of two buttons into a clamped speed level and sends it over the signal bus. The
 * limit is 0 until GameReadySignal arrives, so earlier presses leave the level at 0 but still
 * fire. A press does not touch the label; a per-frame routine copies the level into it.
 */
#include "ui/hud/SpeedUI.h"

#include <algorithm>
#include <string>

#include "core/signals/GameSignals.h"
#include "core/signals/HurricaneSignals.h"
#include "platform/Routines.h"
#include "platform/SignalBus.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "progression/SkillsManager.h"

namespace galewright::ui::hud {

using platform::ui::Button;
using platform::ui::Label;

SpeedUI::SpeedUI(platform::ui::PrefabInstance panel, const UiContext& ui,
                 platform::SignalBus& signalBus, const progression::SkillsManager& skillsManager)
    : BaseUI(std::move(panel)),
      FastButton(Panel().Bind<Button>("FastButton")),
      SlowButton(Panel().Bind<Button>("SlowButton")),
      SpeedText(Panel().Bind<Label>("SpeedText")),
      _signalBus(signalBus),
      _skillsManager(skillsManager) {
    _subscriptions.Add(_signalBus.Subscribe<signals::GameReadySignal>([this] {
        _maxSpeed = _skillsManager.SkillsAggregate().HurricaneVelocity;
        if (_maxSpeed <= 0) Hide();
    }));
    _subscriptions.Add(FastButton.Clicked().Add([this] { Step(+1); }));
    _subscriptions.Add(SlowButton.Clicked().Add([this] { Step(-1); }));
    _subscriptions.Add(ui.routines.Start([this](float) {
        if (!Root().ActiveInHierarchy()) return true;
        std::string text = std::to_string(_speed);
        // Comparing first avoids setting the label again on frames where the level has not
        // changed.
        if (SpeedText.Text() != text) SpeedText.SetText(std::move(text));
        return true;
    }));
}

void SpeedUI::Toggle() {
    BaseUI::Toggle();
}

// With a limit of 3, +1 at level 3 gives clamp(4, 0, 3) = 3.
void SpeedUI::Step(std::int32_t change) {
    // The top is never below 0, so a skill-less selector stays at 0.
    _speed = std::clamp(_speed + change, 0, std::max(0, _maxSpeed));
    _signalBus.Fire(signals::HurricaneSpeedSignal{_speed});
}

}  // namespace galewright::ui::hud
