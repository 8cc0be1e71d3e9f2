#pragma once

#include <string>

#include "platform/Subscription.h"
#include "platform/ui/PrefabInstance.h"
#include "ui/NumberFormat.h"
#include "ui/UiContext.h"
#include "ui/scores/ScoreFigures.h"

namespace galewright::platform::ui {
class Image;
class Label;
}  // namespace galewright::platform::ui

namespace galewright::ui::scores {

class ScoreBubblePool;

// A score that rises from an area on the map and fades away, one line per
// figure: "+5,000 Damage", "+120 Flood", "+12 Deaths", each in its colour on
// a dark plate fitted to the text. It floats up 20 units over two seconds
// pinned to its map point (its body may sit a little off the point, where
// its pool found room), keeps its opacity for the first second and fades
// over the second, then goes back to its pool.
class ScoreBubble {
  public:
    // Seconds of rising: the fade's delay plus its length.
    static constexpr float kFloatSeconds = 2.0f;
    // Room around the text inside the plate, layout units (both sides together).
    static constexpr platform::ui::Vec2 kPadding{22.0f, 10.0f};

    // Binds the bubble's "Body" and its label "Text" (and the backing
    // "Plate", if any); throws PrefabError when one of the first two is missing.
    ScoreBubble(platform::ui::PrefabInstance bubble, const UiContext& ui, NumberFormat format);
    ~ScoreBubble();
    ScoreBubble(const ScoreBubble&) = delete;
    ScoreBubble& operator=(const ScoreBubble&) = delete;

    // Remembers the pool the bubble returns to.
    void Init(ScoreBubblePool& scoreBubblePool);
    // Writes the figures of at least 2, one a line, and fits the body to them.
    void SetText(const ScoreFigures& areaDamage);
    // Moves the body off the bubble's map point by a fixed canvas offset.
    void SetOffset(platform::ui::Vec2 offset);
    // Starts the rise and the fade; at the end the bubble is despawned.
    void Fade();

    // The bubble's top widget, pinned to its map point.
    [[nodiscard]] platform::ui::Widget& Root() const { return _bubble.Root(); }
    // The plate and text, where they are drawn.
    [[nodiscard]] platform::ui::Widget& Body() const { return _body; }
    // The bubble's text.
    [[nodiscard]] platform::ui::Label& Text() const { return _text; }

    // The world point the bubble rises from.
    platform::ui::Vec2 CityWorldPosition;

  private:
    platform::ui::PrefabInstance _bubble;
    UiContext _ui;
    NumberFormat _format;
    platform::ui::Widget& _body;
    platform::ui::Label& _text;
    platform::ui::Image* _plate;
    float _plateAlpha = 1.0f;
    // Counts the rises, so a routine of an earlier one knows it is over.
    unsigned _generation = 0;
    ScoreBubblePool* _scoreBubblePool = nullptr;
};

}  // namespace galewright::ui::scores
