#pragma once

#include "platform/ui/PrefabInstance.h"
#include "progression/IAreaMarker.h"
#include "ui/hud/IconUI.h"

namespace galewright::ui::gamequest {

// The marker over the area of an open goal: an icon pinned to the area's
// centre that follows the map. Removing it takes its widgets off the screen.
class AreaIndicatorController final : public progression::IAreaMarker, public hud::IconUI {
  public:
    static constexpr const char* kPrefab = "Prefabs/UI/Quest/AreaIndicator";

    AreaIndicatorController(platform::ui::PrefabInstance marker, const UiContext& ui);
    ~AreaIndicatorController() override;
    // Puts the marker at world position (x, y).
    void Init(platform::ui::Vec2 position);
    void Remove() override;
    [[nodiscard]] bool Removed() const { return _removed; }

  private:
    platform::ui::PrefabInstance _marker;
    bool _removed = false;
};

}  // namespace galewright::ui::gamequest
