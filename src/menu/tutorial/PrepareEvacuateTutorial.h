#pragma once

namespace galewright::platform::ui {
class Image;
class PrefabInstance;
}  // namespace galewright::platform::ui

namespace galewright::menu::tutorial {

// The warning picture of the how-to-play panel: the two bars of a warned city
// fill, prepared in two seconds while evacuated reaches half, and both start
// again from empty. A loop of pictures only; it never touches a game.
class PrepareEvacuateTutorial {
  public:
    // Binds the Prepared and Evacuated bars inside the picture's widget
    // (throws PrefabError naming a missing one).
    explicit PrepareEvacuateTutorial(const platform::ui::PrefabInstance& view);

    // One rendered frame of deltaTime seconds.
    void Update(float deltaTime);

    platform::ui::Image& Prepared;
    platform::ui::Image& Evacuated;
};

}  // namespace galewright::menu::tutorial
