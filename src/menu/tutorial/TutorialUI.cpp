/*
 * Builds the tutorial panel, wires its toggling and drives its three pictures. Create instantiates
 * the prefab, subscribes and then hides the panel; from there the signal and the close button both
 * end in Toggle. The pictures advance only through Frame, which the owner calls for each rendered
 * frame.
 */
#include "menu/tutorial/TutorialUI.h"

#include "core/signals/SettingsSignals.h"
#include "platform/SignalBus.h"
#include "platform/ui/Button.h"
#include "platform/ui/PrefabLoader.h"

namespace galewright::menu::tutorial {

namespace {

// Each picture binds inside its own widget, so the two fingers can share a name.
platform::ui::PrefabInstance Part(const platform::ui::PrefabInstance& panel,
                                  std::string_view name) {
    return {panel.Bind(name), panel.Prefab()};
}

}  // namespace

// The base takes the panel first, so the members bind through Panel() and not through the
// moved-from parameter.
TutorialUI::TutorialUI(platform::ui::PrefabInstance panel)
    : BaseUI(std::move(panel)),
      CloseButton(Panel().Bind<platform::ui::Button>("CloseButton")),
      _movement(Part(Panel(), "MovementTutorial")),
      _prepareEvacuate(Part(Panel(), "PrepareEvacuateTutorial")),
      _upgrade(Part(Panel(), "UpgradeTutorial")) {}

std::unique_ptr<TutorialUI> TutorialUI::Create(platform::ui::PrefabLoader& prefabs,
                                               platform::ui::Widget& parent,
                                               platform::SignalBus& signalBus) {
    auto panel = std::make_unique<TutorialUI>(prefabs.Instantiate(kPrefab, parent));
    panel->Init(signalBus);
    panel->Hide();
    return panel;
}

void TutorialUI::Init(platform::SignalBus& signalBus) {
    // Without this a second Init would toggle twice per signal, leaving the panel as it was.
    _subscriptions.Clear();
    _subscriptions.Add(signalBus.Subscribe<signals::ToggleTutorialSignal>([this] { Toggle(); }));
    _subscriptions.Add(CloseButton.Clicked().Add([this] { Toggle(); }));
}

void TutorialUI::Frame(float deltaTime) {
    // A panel inside a hidden page is not on screen either.
    if (Closed() || !Root().ActiveInHierarchy()) return;
    // Start comes before Update in the same frame, because UpgradeTutorial does nothing until
    // Start has filled its points.
    if (!_started) {
        _started = true;
        _movement.Start();
        _upgrade.Start();
    }
    _movement.Update(deltaTime);
    _prepareEvacuate.Update(deltaTime);
    _upgrade.Update(deltaTime);
}

}  // namespace galewright::menu::tutorial
