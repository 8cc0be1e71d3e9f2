#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/Geometry.h"
#include "platform/ui/PrefabInstance.h"
#include "ui/NumberFormat.h"
#include "ui/UiContext.h"

namespace galewright::damage {
class MapManager;
class PlayerArea;
class PlayerCity;
}  // namespace galewright::damage
namespace galewright::platform::ui {
class Label;
class Widget;
}  // namespace galewright::platform::ui

namespace galewright::ui::cityinfo {

// The small card that tells the player about one place on the map, a city or
// an area: where it is, its people, how many prepared, evacuated and died, and
// the flood and structure damage with their shares. It hangs above its place
// (below it near the top of the screen) and follows it while the map moves,
// and its numbers follow the game.
//
// It remembers its place by the area's name and the city's id, never by
// pointer, so a map reloaded by a retry closes it instead of leaving it on
// a city that is gone.
class PlaceInspector {
  public:
    static constexpr const char* kPrefab = "Prefabs/UI/CityInfo/PlaceInspector";
    // How close to a city, in window pixels, a tap picks the city rather than
    // the area around it.
    static constexpr float kPickPixels = 14.0f;

    // What the card shows.
    enum class Kind { None, City, Area };

    // A place's numbers as the card shows them: whole people and damage, and
    // the wholes their shares are of.
    struct Figures {
        std::int64_t population = 0;
        std::int64_t prepared = 0;
        std::int64_t evacuated = 0;
        std::int64_t deaths = 0;
        std::int64_t flood = 0;
        std::int64_t floodHealth = 0;
        std::int64_t structure = 0;
        std::int64_t structureHealth = 0;
    };
    // A city's figures, truncated as the city credits its area.
    [[nodiscard]] static Figures Of(const damage::PlayerCity& city);
    // An area's figures: its totals since the map was loaded.
    [[nodiscard]] static Figures Of(const damage::PlayerArea& area);
    // An area's name without the country a province's name may carry to
    // tell it from a namesake ("Georgia (United States of America)"): the
    // card names the country once, on its own line.
    [[nodiscard]] static std::string PlaceName(const std::string& area, const std::string& country);
    // "part (share%)", the share of the whole rounded, "<1%" for a little.
    [[nodiscard]] static std::string WithShare(const NumberFormat& numbers, std::int64_t part,
                                               std::int64_t whole);

    // Binds "Panel", "Title", "Where", "Population", "Prepared", "Evacuated",
    // "Deaths", "Flood" and "Structure"; throws PrefabError naming a missing
    // one. Closed until a pick.
    PlaceInspector(platform::ui::PrefabInstance panel, const UiContext& ui,
                   const damage::MapManager& mapManager, NumberFormat numbers);

    // Opens on the city or the area under a window pixel (y down), or closes
    // over the sea and over land outside the game; returns what it shows.
    Kind Pick(platform::ui::Vec2 pixel);
    // Hides the card.
    void Close();
    [[nodiscard]] bool IsOpen() const { return _kind != Kind::None; }
    [[nodiscard]] Kind Showing() const { return _kind; }
    // The city shown, or null.
    [[nodiscard]] const damage::PlayerCity* City() const;
    // The area shown (a city's own area for a city), or null.
    [[nodiscard]] const damage::PlayerArea* Area() const;

    // Places the card over its place for this frame's camera (hidden, still
    // open, while the place is out of view) and writes its numbers; closes it
    // if its place has gone. Once per rendered frame.
    void Refresh();

    platform::ui::Widget& Panel;
    platform::ui::Label& Title;
    platform::ui::Label& Where;
    platform::ui::Label& Population;
    platform::ui::Label& Prepared;
    platform::ui::Label& Evacuated;
    platform::ui::Label& Deaths;
    platform::ui::Label& Flood;
    platform::ui::Label& Structure;

  private:
    void Show(const Figures& figures);

    platform::ui::PrefabInstance _instance;
    UiContext _ui;
    const damage::MapManager& _mapManager;
    NumberFormat _numbers;
    Kind _kind = Kind::None;
    std::string _areaName;
    std::int32_t _cityId = 0;
    // The world point the card hangs over: the city, or where the area was
    // tapped (an area's middle may lie far off the screen, or in the sea).
    platform::ui::Vec2 _pin;
};

}  // namespace galewright::ui::cityinfo
