#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/PrefabInstance.h"
#include "ui/UiContext.h"
#include "ui/hud/IconUI.h"
#include "workers/IWarnedIconPools.h"

namespace galewright::damage {
class AreaDamage;
class MapManager;
}  // namespace galewright::damage
namespace galewright::platform::ui {
class Image;
class Label;
class PrefabLoader;
class Widget;
}  // namespace galewright::platform::ui

namespace galewright::ui::cityinfo {

// The share of an area's people that prepared and that evacuated, 0 when
// nobody did (also for an area without people).
float PreparedPercentage(const damage::AreaDamage& total);
float EvacuatedPercentage(const damage::AreaDamage& total);

// The map icon of a warned city: a warning sign in the palette's warning colour pinned to the city,
// shrinking as the camera zooms out.
class WarnedCityIcon final : public hud::IconUI {
  public:
    static constexpr const char* kPrefab = "Prefabs/UI/CityInfo/WarnedCityIcon";
    // The icon on its prefab's widgets.
    WarnedCityIcon(platform::ui::PrefabInstance icon, const UiContext& ui);
    // Scale and place for this frame's camera.
    void Refresh();
    workers::WarnedCityIcon Record;

  private:
    platform::ui::PrefabInstance _icon;
    // The sign and its halo, which wear the palette; null in a prefab without them.
    platform::ui::Image* _sign = nullptr;
    platform::ui::Image* _halo = nullptr;
};

// The map icon of a warned area: a card hanging just below the area's
// point (clear of the map's country label there) with the area's name and
// two gauges, the share of its people prepared and evacuated. Zoomed out so
// far that its name could not be read, the card is not drawn at all.
class WarnedAreaIcon final : public hud::IconUI {
  public:
    static constexpr const char* kPrefab = "Prefabs/UI/CityInfo/WarnedAreaIcon";
    // The smallest height of the name, in window pixels, at which the card shows.
    static constexpr float kMinLegiblePixels = 8.0f;
    // The card's narrowest width, and the room it leaves beside the name.
    static constexpr float kMinWidth = 72.0f;
    static constexpr float kNamePadding = 18.0f;
    // Binds "Card", "Name", "PreparedImage" and "EvacuatedImage".
    WarnedAreaIcon(platform::ui::PrefabInstance icon, const UiContext& ui);
    // Writes the area's name and fits the card to it.
    void SetAreaName(const std::string& name);
    // Scale, place and fill from the area's totals (none: empty gauges).
    void Refresh(const damage::AreaDamage* total);
    platform::ui::Widget& Card;
    platform::ui::Label& Name;
    platform::ui::Image& PreparedImage;
    platform::ui::Image& EvacuatedImage;
    workers::WarnedAreaIcon Record;

  private:
    platform::ui::PrefabInstance _icon;
};

// The pool of city icons under the city icon container; the city warning
// worker spawns and despawns them.
class WarnedCityIconPool final : public workers::IWarnedCityIconPool {
  public:
    WarnedCityIconPool(platform::ui::PrefabLoader& prefabs, platform::ui::Widget& container,
                       const UiContext& ui);
    ~WarnedCityIconPool() override;
    workers::WarnedCityIcon& Spawn(const damage::PlayerCity& city) override;
    void Despawn(workers::WarnedCityIcon& icon) override;
    [[nodiscard]] std::size_t ActiveCount() const override;
    // Every shown icon follows the camera; once per rendered frame.
    void Refresh();

  private:
    struct Entry {
        std::unique_ptr<WarnedCityIcon> icon;
        bool active = false;
    };
    platform::ui::PrefabLoader& _prefabs;
    platform::ui::Widget& _container;
    UiContext _ui;
    std::vector<Entry> _entries;
};

// The pool of area icons under the area icon container. Icons find their
// area by name on every refresh, so a map reloaded by a retry never leaves
// them pointing at areas that are gone.
class WarnedAreaIconPool final : public workers::IWarnedAreaIconPool {
  public:
    WarnedAreaIconPool(platform::ui::PrefabLoader& prefabs, platform::ui::Widget& container,
                       const UiContext& ui, const damage::MapManager& mapManager);
    ~WarnedAreaIconPool() override;
    workers::WarnedAreaIcon& Spawn(const damage::PlayerArea& area) override;
    void Despawn(workers::WarnedAreaIcon& icon) override;
    [[nodiscard]] std::size_t ActiveCount() const override;
    // Every shown icon follows the camera and its area's gauges; a card that
    // would cover one warned before it is left out. Once per rendered frame.
    void Refresh();

  private:
    struct Entry {
        std::unique_ptr<WarnedAreaIcon> icon;
        bool active = false;
    };
    platform::ui::PrefabLoader& _prefabs;
    platform::ui::Widget& _container;
    UiContext _ui;
    const damage::MapManager& _mapManager;
    std::vector<Entry> _entries;
};

}  // namespace galewright::ui::cityinfo
