#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Subscription.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/PrefabInstance.h"
#include "ui/UiContext.h"

namespace galewright::hurricane {
class HurricaneManager;
}
namespace galewright::platform::ui {
class Label;
}

namespace galewright::ui::hud {

// The storm's heads-up panel: it rides with the storm and shows its total
// wind ("75 MPH"), its status ("Category 1") and a two-part bar, sustained
// wind and gusts. It mirrors the model once per rendered frame, playing or
// paused.
//
// The prefab's root is pinned to the storm and spans the storm as drawn; the
// panel itself sits beside it, on the side away from where the storm is
// heading, so that the forecast line and the places ahead stay in view, and
// off the screen's other panels. It keeps its side until another is clearly
// better and glides there, so it never flickers between two.
class HurricaneHud {
  public:
    // Where the panel's prefab lives.
    static constexpr const char* kPrefab = "Prefabs/UI/Hud/HurricaneHud";
    // Height of both bars.
    static constexpr float kBarHeight = 32.0f;
    // The screen's panels that the storm's panel keeps clear of, by name.
    static constexpr std::array<std::string_view, 8> kPanelsKeptClear{
        "QuestPanel", "GameUI",   "SpeedUI",   "CityInfo",
        "EventLog",   "TurnLeft", "TurnRight", "PauseBanner"};
    // The sides the panel can take around the storm, counter-clockwise from
    // east in steps of 45 degrees; side 2 (north) is where it starts.
    static constexpr int kSides = 8;
    // How much lower (out of 2 for a side straight ahead) another side's cost
    // must be before the panel leaves its side: about 10 degrees of turn past
    // the middle between two sides.
    static constexpr float kSideHysteresis = 0.15f;
    // Canvas units kept between the storm and the panel, and to the canvas edges.
    static constexpr float kGap = 10.0f;
    // The part of the way to a new place that the panel covers each second.
    static constexpr float kGlideRate = 10.0f;

    // Binds the widgets (throws PrefabError naming a missing one) and starts
    // the per-frame refresh.
    HurricaneHud(platform::ui::PrefabInstance panel, const UiContext& ui,
                 const hurricane::HurricaneManager& hurricaneManager);
    ~HurricaneHud();
    HurricaneHud(const HurricaneHud&) = delete;
    HurricaneHud& operator=(const HurricaneHud&) = delete;

    // One frame's refresh after deltaTime seconds: placement, bars and texts.
    void Refresh(float deltaTime);

    // The side the panel is on (see kSides).
    [[nodiscard]] int Side() const { return _side; }

    // "{0:0} MPH": the total wind rounded to a whole number, halves away
    // from zero.
    [[nodiscard]] static std::string WindText(float totalWindSpeed);

    platform::ui::Widget& StormPanel;
    platform::ui::Label& HurricaneStrength;
    platform::ui::Label& HurricaneCategory;
    platform::ui::Widget& WindSpeed;
    platform::ui::Widget& GustSpeed;

  private:
    // Picks the panel's side for this frame and glides the panel towards it.
    void Place(platform::ui::Vec2 storm, float reach, float deltaTime);
    // The canvas rectangles of the shown panels of kPanelsKeptClear.
    [[nodiscard]] std::vector<platform::ui::Rect> PanelsKeptClear() const;

    platform::ui::PrefabInstance _panel;
    UiContext _ui;
    const hurricane::HurricaneManager& _hurricaneManager;
    platform::Subscription _refresh;
    int _side = 2;
    bool _placed = false;
    // The panel's centre from the storm's, canvas units.
    platform::ui::Vec2 _offset;
};

}  // namespace galewright::ui::hud
