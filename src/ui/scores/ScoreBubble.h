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

// A score that rises from an area on the map and fades away: structure
// damage in orange, flood in blue, deaths in red. It floats up 20 units over
// two seconds pinned to its map point, keeps its opacity for the first
// second and fades over the second, then goes back to its pool.
class ScoreBubble {
  public:
    // Seconds of rising: the fade's delay plus its length.
    static constexpr float kFloatSeconds = 2.0f;

    // Binds the bubble's label "Text" (and its backing "Plate", if any);
    // throws PrefabError when the label is missing.
    ScoreBubble(platform::ui::PrefabInstance bubble, const UiContext& ui, NumberFormat format);
    ~ScoreBubble();
    ScoreBubble(const ScoreBubble&) = delete;
    ScoreBubble& operator=(const ScoreBubble&) = delete;

    // Remembers the pool the bubble returns to.
    void Init(ScoreBubblePool& scoreBubblePool);
    // Writes the parts of the report greater than 1, without separators.
    void SetText(const ScoreFigures& areaDamage);
    // Starts the rise and the fade; at the end the bubble is despawned.
    void Fade();

    // The bubble's top widget.
    [[nodiscard]] platform::ui::Widget& Root() const { return _bubble.Root(); }
    // The bubble's text.
    [[nodiscard]] platform::ui::Label& Text() const { return _text; }

    // The world point the bubble rises from.
    platform::ui::Vec2 CityWorldPosition;

  private:
    platform::ui::PrefabInstance _bubble;
    UiContext _ui;
    NumberFormat _format;
    platform::ui::Label& _text;
    platform::ui::Image* _plate;
    float _plateAlpha = 1.0f;
    // Counts the rises, so a routine of an earlier one knows it is over.
    unsigned _generation = 0;
    ScoreBubblePool* _scoreBubblePool = nullptr;
};

}  // namespace galewright::ui::scores
