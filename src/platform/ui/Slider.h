#pragma once

#include "platform/HandlerList.h"
#include "platform/ui/Color.h"
#include "platform/ui/Widget.h"

namespace galewright::platform::ui {

// A value between a minimum and a maximum, set by dragging along the
// slider's length (left to right, or bottom to top when vertical).
class Slider : public Widget {
  public:
    using Widget::Widget;

    // The type as prefabs write it.
    static constexpr std::string_view kTypeName = "Slider";
    [[nodiscard]] std::string_view TypeName() const override { return kTypeName; }
    [[nodiscard]] bool RaycastTarget() const override { return true; }
    [[nodiscard]] bool HandlesPointer() const override { return interactable; }
    [[nodiscard]] bool TakesFocus() const override { return interactable; }
    void PointerDown(Vec2 canvasPoint) override { SetFromPoint(canvasPoint); }
    void PointerDrag(Vec2 canvasPoint) override { SetFromPoint(canvasPoint); }

    // The current value.
    [[nodiscard]] float Value() const { return _value; }
    // Sets the value (clamped, rounded for whole numbers); fires the change
    // when it differs.
    void SetValue(float value);
    // Sets the value without telling the listeners (for screens that show a
    // stored setting).
    void SetValueWithoutNotify(float value);
    // Where the value lies between the minimum and maximum, 0..1.
    [[nodiscard]] float NormalizedValue() const;
    // Sets the range; the value is clamped into it without notifying.
    void SetRange(float minValue, float maxValue);
    // The lower end of the range.
    [[nodiscard]] float MinValue() const { return _min; }
    // The upper end of the range.
    [[nodiscard]] float MaxValue() const { return _max; }

    // Fired with the new value when it changes.
    HandlerList<float>& ValueChanged() { return _changed; }

    bool wholeNumbers = false;
    bool vertical = false;
    bool interactable = true;
    Color trackColor{60, 70, 90, 255};
    Color fillColor{90, 170, 255, 255};
    Color handleColor{240, 244, 250, 255};

  private:
    [[nodiscard]] float Clamped(float value) const;
    void SetFromPoint(Vec2 canvasPoint);

    float _min = 0.0f;
    float _max = 1.0f;
    float _value = 0.0f;
    HandlerList<float> _changed;
};

}  // namespace galewright::platform::ui
