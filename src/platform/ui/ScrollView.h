#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Widget.h"

namespace galewright::platform::ui {

// A window onto a larger content widget (its first child): dragging or the
// wheel moves the content, which never leaves a gap at either end; what lies
// outside the view is clipped.
class ScrollView : public Widget {
  public:
    using Widget::Widget;

    // The type as prefabs write it.
    static constexpr std::string_view kTypeName = "ScrollView";
    [[nodiscard]] std::string_view TypeName() const override { return kTypeName; }
    [[nodiscard]] bool RaycastTarget() const override { return true; }
    [[nodiscard]] bool HandlesPointer() const override { return true; }
    [[nodiscard]] bool ClipsChildren() const override { return true; }
    void PointerDown(Vec2 canvasPoint) override { _lastPointer = canvasPoint; }
    void PointerDrag(Vec2 canvasPoint) override;
    bool Wheel(float delta) override;
    void Layout() override;

    // The scrolled content, if there is one.
    [[nodiscard]] Widget* Content() const { return Child(0); }
    // Moves the content by an offset in reference units (clamped).
    void ScrollBy(Vec2 offset);
    // How far down the content is scrolled: 0 at the top, 1 at the bottom.
    [[nodiscard]] float VerticalPosition() const;

    bool horizontal = false;
    bool vertical = true;
    // Reference units moved per wheel notch.
    float wheelStep = 40.0f;
    // The view's background; transparent by default.
    Color background{0, 0, 0, 0};

  private:
    void Clamp();

    Vec2 _lastPointer;
};

}  // namespace galewright::platform::ui
