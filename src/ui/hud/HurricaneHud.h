#pragma once

#include <string>

#include "platform/Subscription.h"
#include "platform/ui/PrefabInstance.h"
#include "ui/UiContext.h"

namespace galewright::hurricane {
class HurricaneManager;
}
namespace galewright::platform::ui {
class Label;
}

namespace galewright::ui::hud {

// The storm's heads-up panel: it rides on the storm and shows its total wind
// ("75 MPH"), its status ("Category 1") and a two-part bar, sustained wind
// and gusts. It mirrors the model once per rendered frame, playing or paused.
class HurricaneHud {
  public:
    // Where the panel's prefab lives.
    static constexpr const char* kPrefab = "Prefabs/UI/Hud/HurricaneHud";
    // Height of both bars.
    static constexpr float kBarHeight = 32.0f;

    // Binds the widgets (throws PrefabError naming a missing one) and starts
    // the per-frame refresh.
    HurricaneHud(platform::ui::PrefabInstance panel, const UiContext& ui,
                 const hurricane::HurricaneManager& hurricaneManager);
    ~HurricaneHud();
    HurricaneHud(const HurricaneHud&) = delete;
    HurricaneHud& operator=(const HurricaneHud&) = delete;

    // One frame's refresh: placement, bars and texts.
    void Refresh();

    // "{0:0} MPH": the total wind rounded to a whole number, halves away
    // from zero.
    [[nodiscard]] static std::string WindText(float totalWindSpeed);

    platform::ui::Label& HurricaneStrength;
    platform::ui::Label& HurricaneCategory;
    platform::ui::Widget& WindSpeed;
    platform::ui::Widget& GustSpeed;

  private:
    platform::ui::PrefabInstance _panel;
    UiContext _ui;
    const hurricane::HurricaneManager& _hurricaneManager;
    platform::Subscription _refresh;
};

}  // namespace galewright::ui::hud
