#pragma once

#include <functional>

namespace galewright::core {

// Visual state of the play/pause and fast-forward buttons: full opacity when
// active, faded when not.
class GameSpeedButton {
  public:
    // Applies an opacity to the button's picture.
    using OpacityTarget = std::function<void(float)>;

    static constexpr float kActiveAlpha = 1.0f;
    static constexpr float kInactiveAlpha = 0.33f;

    // The target is the button's renderer; it may be empty (headless).
    explicit GameSpeedButton(OpacityTarget renderer = {}) : _renderer(std::move(renderer)) {}

    // Gives the button its on-screen picture (or none) and applies the
    // current opacity to it at once.
    void SetRenderer(OpacityTarget renderer) {
        _renderer = std::move(renderer);
        Update();
    }
    // Active buttons show at full opacity, inactive ones at 0.33; applied at once.
    void SetActiveState(bool state);
    // Re-applies the opacity; called every rendered frame.
    void Update();
    // Makes the button visible.
    void Show() { _visible = true; }

    // Current opacity.
    [[nodiscard]] float Alpha() const { return _alpha; }
    // True once shown.
    [[nodiscard]] bool Visible() const { return _visible; }

  private:
    OpacityTarget _renderer;
    float _alpha = kActiveAlpha;
    bool _visible = false;
};

}  // namespace galewright::core
