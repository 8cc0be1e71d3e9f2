#pragma once

#include <cstddef>

#include "platform/Pool.h"
#include "ui/NumberFormat.h"
#include "ui/UiContext.h"
#include "ui/scores/ScoreBubble.h"

namespace galewright::platform::ui {
class PrefabLoader;
class Widget;
}  // namespace galewright::platform::ui

namespace galewright::ui::scores {

// The score bubbles of the game scene: made from
// "Prefabs/UI/Scores/ScoreBubble" under the score bubble container, named
// "ScoreBubble", and reused. Spawning one shows it at its map point with the
// report's figures and starts its rise; it comes back by itself.
//
// A new bubble takes the nearest spot to its point where its whole rise
// stays on the screen and clear of the bubbles already rising and of every
// shown widget tagged "KeepClear" (the storm and its panel): reports of
// neighbouring areas come at the same moment and would otherwise pile up.
class ScoreBubblePool {
  public:
    // Where the bubble's prefab lives.
    static constexpr const char* kPrefab = "Prefabs/UI/Scores/ScoreBubble";
    // The tag of the widgets that bubbles keep off.
    static constexpr const char* kKeepClearTag = "KeepClear";
    // Canvas units between two bubbles side by side.
    static constexpr float kSpacing = 6.0f;
    // Rows tried above and below a bubble's point, and columns to each side.
    static constexpr int kRows = 4;
    static constexpr int kColumns = 2;

    ScoreBubblePool(platform::ui::PrefabLoader& prefabs, platform::ui::Widget& container,
                    const UiContext& ui, const NumberFormat& format = {});
    ScoreBubblePool(const ScoreBubblePool&) = delete;
    ScoreBubblePool& operator=(const ScoreBubblePool&) = delete;

    // Shows a bubble rising from the world position with the figures.
    ScoreBubble& Spawn(platform::ui::Vec2 worldPosition, const ScoreFigures& figures);
    // Hides a bubble and takes it back; false for one that is not out.
    bool Despawn(ScoreBubble& bubble);

    // Bubbles on screen now.
    [[nodiscard]] std::size_t ActiveCount() const { return _pool.ActiveCount(); }
    // Bubbles made so far.
    [[nodiscard]] std::size_t Size() const { return _pool.Size(); }

  private:
    // The offset from its point at which a bubble with its text set rises.
    [[nodiscard]] platform::ui::Vec2 FreeSpot(const ScoreBubble& bubble);

    UiContext _ui;
    platform::Pool<ScoreBubble, platform::ui::Vec2, ScoreFigures> _pool;
};

}  // namespace galewright::ui::scores
