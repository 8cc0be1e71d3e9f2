#pragma once

#include <array>
#include <string>
#include <vector>

#include "ui/NumberFormat.h"
#include "ui/summary/StoryTrackMap.h"

namespace galewright::damage {
class MapManager;
class StormSeries;
}  // namespace galewright::damage
namespace galewright::platform::ui {
class Widget;
}

namespace galewright::ui::summary {

// The story of the game at its end, drawn into whichever of the named frames
// a panel's prefab has: "TrackMap" (the storm's whole track on the map),
// "StrengthGraph" (its wind with the category bands), "DeathsGraph",
// "FloodGraph" and "StructureGraph" (the totals as they grew). A panel
// without them shows none.
class StoryViews {
  public:
    static constexpr std::array<const char*, 5> kFrames{"TrackMap", "StrengthGraph", "DeathsGraph",
                                                        "FloodGraph", "StructureGraph"};
    // How many of the hardest-hit cities the map names.
    static constexpr std::size_t kCitiesNamed = 3;

    // Finds the frames under the panel's root.
    explicit StoryViews(platform::ui::Widget& panel);

    // Draws the story as the series holds it now; a null or empty series
    // draws frames that say there is nothing to tell yet.
    void Show(const damage::StormSeries* series, const damage::MapManager& map,
              const std::string& mapPicture, const NumberFormat& numbers);
    // Whether the panel has any of the frames.
    [[nodiscard]] bool Any() const;
    // The frame of a name in kFrames, or null when the panel has none.
    [[nodiscard]] platform::ui::Widget* Frame(std::string_view name) const;

    // The cities with the most deaths (then the most damage), hardest first;
    // only cities that took some damage.
    [[nodiscard]] static std::vector<HitCity> HardestHit(const damage::MapManager& map,
                                                         std::size_t count);

  private:
    std::array<platform::ui::Widget*, kFrames.size()> _frames{};
};

}  // namespace galewright::ui::summary
