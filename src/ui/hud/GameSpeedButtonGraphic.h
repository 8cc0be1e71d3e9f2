#pragma once

namespace galewright::core {
class GameSpeedButton;
}
namespace galewright::platform::ui {
class Widget;
}

namespace galewright::ui::hud {

// Puts the state of a play/pause or fast-forward button on its widget: the
// opacity the game loop gives the button becomes the group opacity of the
// widget, so its picture and its label dim together. The link holds for as
// long as this object lives.
class GameSpeedButtonGraphic {
  public:
    // Links the state to the widget and applies the current opacity at once.
    GameSpeedButtonGraphic(core::GameSpeedButton& state, platform::ui::Widget& graphic);
    // Unlinks, so the state no longer reaches a widget that may be gone.
    ~GameSpeedButtonGraphic();
    GameSpeedButtonGraphic(const GameSpeedButtonGraphic&) = delete;
    GameSpeedButtonGraphic& operator=(const GameSpeedButtonGraphic&) = delete;

  private:
    core::GameSpeedButton& _state;
};

}  // namespace galewright::ui::hud
