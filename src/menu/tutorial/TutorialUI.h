#pragma once

#include <memory>

#include "menu/tutorial/MovementController.h"
#include "menu/tutorial/PrepareEvacuateTutorial.h"
#include "menu/tutorial/UpgradeTutorial.h"
#include "platform/Subscription.h"
#include "ui/panels/BaseUI.h"

namespace galewright::platform {
class SignalBus;
}
namespace galewright::platform::ui {
class Button;
class PrefabLoader;
}  // namespace galewright::platform::ui

namespace galewright::menu::tutorial {

// The how-to-play panel of the main menu ("Prefabs/UI/TutorialUI"): three
// small looping pictures that show steering, cities getting ready for the
// storm and buying upgrades, each with a caption, and a close button. Shown
// and hidden by ToggleTutorialSignal and its close button. The pictures run
// only while the panel is on screen and pick up where they stopped.
class TutorialUI final : public ui::BaseUI {
  public:
    // Where the panel's prefab lives.
    static constexpr const char* kPrefab = "Prefabs/UI/TutorialUI";

    // Binds the close button and the three pictures (throws PrefabError
    // naming a missing widget); Init makes it answer.
    explicit TutorialUI(platform::ui::PrefabInstance panel);
    // Makes the panel under a parent, wired and hidden: what a scene calls.
    static std::unique_ptr<TutorialUI> Create(platform::ui::PrefabLoader& prefabs,
                                              platform::ui::Widget& parent,
                                              platform::SignalBus& signalBus);

    // Toggles on ToggleTutorialSignal and on a click of the close button.
    void Init(platform::SignalBus& signalBus);
    // One rendered frame of deltaTime seconds: the pictures move only while
    // the panel is shown, and set themselves up on the first such frame.
    void Frame(float deltaTime);

    // The steering picture.
    [[nodiscard]] MovementController& Movement() { return _movement; }
    // The warned-city picture.
    [[nodiscard]] PrepareEvacuateTutorial& PrepareEvacuate() { return _prepareEvacuate; }
    // The upgrade picture.
    [[nodiscard]] UpgradeTutorial& Upgrade() { return _upgrade; }

    platform::ui::Button& CloseButton;

  private:
    MovementController _movement;
    PrepareEvacuateTutorial _prepareEvacuate;
    UpgradeTutorial _upgrade;
    bool _started = false;
    platform::SubscriptionSet _subscriptions;
};

}  // namespace galewright::menu::tutorial
