#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace galewright::platform::ui {

float Slider::Clamped(float value) const {
    value = std::clamp(value, _min, _max);
    return wholeNumbers ? std::round(value) : value;
}

void Slider::SetValue(float value) {
    const float next = Clamped(value);
    if (next == _value) return;
    _value = next;
    _changed.Invoke(_value);
}

void Slider::SetValueWithoutNotify(float value) {
    _value = Clamped(value);
}

float Slider::NormalizedValue() const {
    return _max > _min ? (_value - _min) / (_max - _min) : 0.0f;
}

void Slider::SetRange(float minValue, float maxValue) {
    _min = std::min(minValue, maxValue);
    _max = std::max(minValue, maxValue);
    _value = Clamped(_value);
}

void Slider::SetFromPoint(Vec2 canvasPoint) {
    // Measured in the slider's own frame, so a turned slider still follows
    // the finger along its length.
    const Placement placed = Placed();
    const Rect r = placed.local;
    const Vec2 p = placed.frame.ToLocal(canvasPoint);
    const float length = vertical ? r.height : r.width;
    if (length <= 0.0f) return;
    // The knob (as long as the track is thick) is drawn inside the track's
    // ends, so its centre travels the length less one knob: the value is
    // where the finger holds that centre.
    const float knob = std::min(r.width, r.height);
    const float travel = length - knob;
    const float along = (vertical ? p.y - r.y : p.x - r.x) - knob / 2.0f;
    const float share = travel > 0.0f ? along / travel : (along > 0.0f ? 1.0f : 0.0f);
    SetValue(_min + (_max - _min) * std::clamp(share, 0.0f, 1.0f));
}

}  // namespace galewright::platform::ui
