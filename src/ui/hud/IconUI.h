#pragma once

#include "platform/ui/Geometry.h"
#include "ui/UiContext.h"

namespace galewright::platform::ui {
class Widget;
}

namespace galewright::ui::hud {

// Base of the map icons: a screen widget pinned to a world position. The
// icons place themselves again every rendered frame, so they follow the map
// when the camera pans or zooms, and shrink as the camera zooms out.
class IconUI {
  public:
    // The icon's widget and the screens' context (its main camera).
    IconUI(platform::ui::Widget& icon, const UiContext& ui) : _rectTrans(icon), _ui(ui) {}
    virtual ~IconUI() = default;
    IconUI(const IconUI&) = delete;
    IconUI& operator=(const IconUI&) = delete;

    // Pins the icon to a world position and places it there now.
    void SetWorldPosition(platform::ui::Vec2 pos);
    // Places the icon at the screen point of its world position.
    void UpdatePosition();
    // Sets the icon's scale from the camera's zoom (see ZoomScale).
    void UpdateZoomScale();

    // The icons' scale for a camera's orthographic size: size / -15 + 1,
    // from about 0.933 at the closest zoom (1) to 0 at the farthest (15); a
    // size beyond that gives 0, not a mirrored icon.
    [[nodiscard]] static float ZoomScale(float orthographicSize);

    // The icon's widget.
    [[nodiscard]] platform::ui::Widget& Icon() const { return _rectTrans; }

    // The world point the icon is pinned to.
    platform::ui::Vec2 WorldPosition;

  protected:
    // The screens' context, for subclasses.
    [[nodiscard]] const UiContext& Context() const { return _ui; }

  private:
    platform::ui::Widget& _rectTrans;
    UiContext _ui;
};

}  // namespace galewright::ui::hud
