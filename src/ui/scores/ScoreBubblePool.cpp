#include "ui/scores/ScoreBubblePool.h"

#include "platform/ui/Label.h"
#include "platform/ui/PrefabLoader.h"

namespace galewright::ui::scores {

ScoreBubblePool::ScoreBubblePool(platform::ui::PrefabLoader& prefabs,
                                 platform::ui::Widget& container, const UiContext& ui,
                                 const NumberFormat& format)
    : _pool(
          [this, &prefabs, &container, ui, format] {
              auto bubble = std::make_unique<ScoreBubble>(prefabs.Instantiate(kPrefab, container),
                                                          ui, format);
              bubble->Root().SetName("ScoreBubble");
              bubble->Root().SetActive(false);
              bubble->Init(*this);
              return bubble;
          },
          [](ScoreBubble& bubble, platform::ui::Vec2 position, ScoreFigures figures) {
              bubble.CityWorldPosition = position;
              bubble.Root().SetActive(true);
              // A reused bubble comes back faded out; it starts opaque again.
              bubble.Text().SetAlpha(1.0f);
              bubble.SetText(figures);
              bubble.Fade();
          },
          [](ScoreBubble& bubble) { bubble.Root().SetActive(false); }) {}

ScoreBubble& ScoreBubblePool::Spawn(platform::ui::Vec2 worldPosition, const ScoreFigures& figures) {
    return _pool.Spawn(worldPosition, figures);
}

bool ScoreBubblePool::Despawn(ScoreBubble& bubble) {
    return _pool.Despawn(bubble);
}

}  // namespace galewright::ui::scores
