#include "ui/scores/ScoreBubblePool.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Consts.h"
#include "platform/ui/Label.h"
#include "platform/ui/OrthographicCamera.h"
#include "platform/ui/PrefabLoader.h"
#include "platform/ui/UiRoot.h"

namespace galewright::ui::scores {

using platform::ui::Rect;
using platform::ui::Vec2;

namespace {

// A share of a rectangle too small to see: rounding, not an overlap.
constexpr float kClear = 1e-3f;

float Area(const Rect& r) {
    return r.width * r.height;
}

// Where a bubble's body passes while it rises from a rectangle.
Rect Rising(Rect r) {
    r.height += core::Consts::bubbleFloatDistance;
    return r;
}

// The offsets a bubble may take, nearest first; at equal distance above
// before below, and the middle before the sides.
std::vector<Vec2> Spots(Vec2 size) {
    const Vec2 step{size.x + ScoreBubblePool::kSpacing, size.y + ScoreBubblePool::kSpacing};
    std::vector<Vec2> spots;
    const auto alternate = [](int i) {
        return (i % 2 == 1) ? (i + 1) / 2 : -(i / 2);
    };
    for (int r = 0; r <= 2 * ScoreBubblePool::kRows; ++r) {
        for (int c = 0; c <= 2 * ScoreBubblePool::kColumns; ++c) {
            spots.push_back({static_cast<float>(alternate(c)) * step.x,
                             static_cast<float>(alternate(r)) * step.y});
        }
    }
    std::stable_sort(spots.begin(), spots.end(),
                     [](Vec2 a, Vec2 b) { return std::hypot(a.x, a.y) < std::hypot(b.x, b.y); });
    return spots;
}

}  // namespace

ScoreBubblePool::ScoreBubblePool(platform::ui::PrefabLoader& prefabs,
                                 platform::ui::Widget& container, const UiContext& ui,
                                 const NumberFormat& format)
    : _ui(ui),
      _pool(
          [this, &prefabs, &container, ui, format] {
              auto bubble = std::make_unique<ScoreBubble>(prefabs.Instantiate(kPrefab, container),
                                                          ui, format);
              bubble->Root().SetName("ScoreBubble");
              bubble->Root().SetActive(false);
              bubble->Init(*this);
              return bubble;
          },
          [this](ScoreBubble& bubble, Vec2 position, ScoreFigures figures) {
              bubble.CityWorldPosition = position;
              bubble.Root().SetActive(true);
              // A reused bubble comes back faded out; it starts opaque again.
              bubble.Text().SetAlpha(1.0f);
              bubble.SetText(figures);
              bubble.SetOffset(FreeSpot(bubble));
              bubble.Fade();
          },
          [](ScoreBubble& bubble) { bubble.Root().SetActive(false); }) {}

ScoreBubble& ScoreBubblePool::Spawn(Vec2 worldPosition, const ScoreFigures& figures) {
    return _pool.Spawn(worldPosition, figures);
}

bool ScoreBubblePool::Despawn(ScoreBubble& bubble) {
    return _pool.Despawn(bubble);
}

Vec2 ScoreBubblePool::FreeSpot(const ScoreBubble& bubble) {
    // An empty bubble shows nothing and needs no room.
    if (bubble.Text().Text().empty()) return {};
    std::vector<Rect> taken;
    _pool.ForEachActive([&](const ScoreBubble& other) {
        if (&other == &bubble || other.Text().Text().empty()) return;
        taken.push_back(Rising(other.Body().CanvasRect()));
    });
    for (const platform::ui::Widget* widget : _ui.root.Root().FindAllByTag(kKeepClearTag)) {
        if (widget->ActiveInHierarchy()) taken.push_back(widget->CanvasRect());
    }
    const Vec2 canvasSize = _ui.root.CanvasSize();
    const Rect screen{0.0f, 0.0f, canvasSize.x, canvasSize.y};
    const Vec2 base = _ui.root.ScreenToCanvas(_ui.camera.WorldToScreen(bubble.CityWorldPosition));
    const Vec2 size = bubble.Body().Size();

    Vec2 best;
    float bestCost = 0.0f;
    bool found = false;
    for (const Vec2 spot : Spots(size)) {
        const Vec2 centre = base + spot;
        const Rect body =
            Rising({centre.x - size.x / 2.0f, centre.y - size.y / 2.0f, size.x, size.y});
        const float area = std::max(Area(body), 1.0f);
        // Shares of the rise that lie off the screen or on something else.
        float cost = 1.0f - Area(body.Intersect(screen)) / area;
        for (const Rect& other : taken) cost += Area(body.Intersect(other)) / area;
        if (cost < kClear) return spot;
        if (!found || cost < bestCost) {
            best = spot;
            bestCost = cost;
            found = true;
        }
    }
    return best;
}

}  // namespace galewright::ui::scores
