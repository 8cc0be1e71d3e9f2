#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace galewright::platform::ui {
class Label;
class Widget;
}  // namespace galewright::platform::ui

namespace galewright::ui::log {

// One line of the event log: a label (or a backing plate holding one)
// tagged "FadingLog" in the layout, whose opacity falls off towards zero
// every frame. Order 0 is the newest line. A plate is fitted to its text (at
// most as wide as it was laid out) and fades faster than the text, so an
// empty or faded line leaves no box behind.
class FadingLog {
  public:
    // The tag that marks the lines in a layout.
    static constexpr const char* kTag = "FadingLog";
    // Share of the remaining opacity lost per second.
    static constexpr float kFadeRate = 0.25f;
    // Room a plate leaves around its text, layout units (both sides together).
    static constexpr float kPlatePadding = 24.0f;

    // A line drawn by the widget (a label, or a plate whose first label is
    // the text); it starts empty and transparent.
    FadingLog(platform::ui::Widget& line, platform::ui::Label& text, std::int32_t order);

    // Every line tagged "FadingLog" under root that holds a label. Its order
    // is the number its name ends with ("Line3" is 3); lines without one
    // follow the numbered ones in draw order.
    [[nodiscard]] static std::vector<std::unique_ptr<FadingLog>> FindAll(
        const platform::ui::Widget& root);

    // The line's text, tags included.
    [[nodiscard]] const std::string& GetText() const;
    // The line's current opacity.
    [[nodiscard]] float GetAlpha() const { return _alpha; }
    // Sets the text and the opacity.
    void SetText(std::string text, float alpha);
    // One rendered frame of fading (frame time in seconds); nothing while the
    // line is hidden.
    void Update(float deltaTime);

    // Position in the log; 0 is the newest line.
    const std::int32_t Order;

  private:
    void Apply();

    platform::ui::Widget& _line;
    platform::ui::Label& _text;
    // The plate's own opacity and width as authored.
    float _plateAlpha;
    float _plateWidth;
    float _alpha = 0.0f;
};

}  // namespace galewright::ui::log
