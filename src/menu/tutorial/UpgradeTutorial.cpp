#include "menu/tutorial/UpgradeTutorial.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Image.h"
#include "platform/ui/PrefabInstance.h"

namespace galewright::menu::tutorial {

namespace {

// Closer than this (reference units) the finger counts as arrived.
constexpr float kArrived = 0.05f;
constexpr std::int32_t kLastPoint = 2;

}  // namespace

UpgradeTutorial::UpgradeTutorial(const platform::ui::PrefabInstance& view)
    : ScenarioScreen(view.Bind<platform::ui::Image>("ScenarioScreen")),
      UpgradeScreen(view.Bind<platform::ui::Image>("UpgradeScreen")),
      Finger(view.Bind("Finger")),
      UpgradeButtonPoint(view.Bind("UpgradeButtonPoint")),
      SelectUpgradePoint(view.Bind("SelectUpgradePoint")),
      PurchaseUpgradeButtonPoint(view.Bind("PurchaseUpgradeButtonPoint")) {}

void UpgradeTutorial::Start() {
    _points = {UpgradeButtonPoint.Transform().anchoredPosition,
               SelectUpgradePoint.Transform().anchoredPosition,
               PurchaseUpgradeButtonPoint.Transform().anchoredPosition};
    currentPointIndex = 0;
    currentPoint = _points.front();
    ScenarioScreen.SetActive(true);
    UpgradeScreen.SetActive(false);
}

void UpgradeTutorial::Update(float deltaTime) {
    if (_points.empty()) return;
    platform::ui::Vec2& finger = Finger.Transform().anchoredPosition;
    // Arrival is judged on where the finger was before this frame's move.
    const platform::ui::Vec2 offset = finger - currentPoint;
    // A fixed share of what is left each frame: the finger eases in.
    finger = finger + (currentPoint - finger) * std::clamp(deltaTime, 0.0f, 1.0f);
    if (std::hypot(offset.x, offset.y) >= kArrived) return;

    currentPointIndex = currentPointIndex == kLastPoint ? 0 : currentPointIndex + 1;
    currentPoint = _points[static_cast<std::size_t>(currentPointIndex)];
    // The game screen shows the way to the skill tree; the tree the rest.
    ScenarioScreen.SetActive(currentPointIndex == 0);
    UpgradeScreen.SetActive(currentPointIndex != 0);
}

}  // namespace galewright::menu::tutorial
