#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/Geometry.h"

namespace galewright::platform::ui {
class Image;
class PrefabInstance;
class Widget;
}  // namespace galewright::platform::ui

namespace galewright::menu::tutorial {

// The upgrade picture of the how-to-play panel: a finger glides to the game
// screen's skill-tree button, then over the skill tree to a skill and to the
// purchase button, and starts again; the picture under it is the game screen
// while the finger heads for the button and the skill tree otherwise. Both
// pictures are screenshots the game took of itself. A loop of pictures only;
// it never touches a game.
class UpgradeTutorial {
  public:
    // Binds the two pictures, the finger and the three target points inside
    // the picture's widget (throws PrefabError naming a missing one).
    explicit UpgradeTutorial(const platform::ui::PrefabInstance& view);

    // Set-up on the first frame the panel is shown: reads the targets, which
    // later moves of the point widgets do not change, and shows the game screen.
    void Start();
    // One rendered frame of deltaTime seconds.
    void Update(float deltaTime);

    platform::ui::Image& ScenarioScreen;
    platform::ui::Image& UpgradeScreen;
    platform::ui::Widget& Finger;
    platform::ui::Widget& UpgradeButtonPoint;
    platform::ui::Widget& SelectUpgradePoint;
    platform::ui::Widget& PurchaseUpgradeButtonPoint;

    // Index of the target the finger heads for: 0 the skill-tree button, 1
    // the skill, 2 the purchase button.
    std::int32_t currentPointIndex = 0;
    // That target's anchored position.
    platform::ui::Vec2 currentPoint;

  private:
    std::vector<platform::ui::Vec2> _points;
};

}  // namespace galewright::menu::tutorial
