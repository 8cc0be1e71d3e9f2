#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Vector2.h"
#include "platform/ui/Geometry.h"

namespace galewright::damage {
struct StormLandfall;
struct StormSample;
}  // namespace galewright::damage
namespace galewright::platform::ui {
class Widget;
}
namespace galewright::ui {
class NumberFormat;
}

namespace galewright::ui::summary {

// A city the storm hit hard, to be named on the map.
struct HitCity {
    std::string name;
    platform::Vector2 position;  // world units
    std::int64_t deaths = 0;
    std::int64_t damage = 0;
};

// What the map of the storm's track shows.
struct TrackSpec {
    // Resource paths of the scenario's map pictures (the whole world): the
    // relief of land and sea floor, and the land alone (its heights, the sea
    // left clear) drawn over it.
    std::string mapPicture;
    std::string landPicture;
    // The track's points (their positions and wind) in time order.
    const std::vector<damage::StormSample>* samples = nullptr;
    const std::vector<damage::StormLandfall>* landfalls = nullptr;
    // The hardest-hit cities, hardest first.
    std::vector<HitCity> cities;
    // The short names of the category bands, weakest first.
    std::vector<std::string> bandNames;
};

// Draws the storm's whole track on the game's own map picture into a frame
// of a panel: the view fits the track, the line is coloured by category,
// landfalls are marked and the hardest-hit cities named, with a legend.
// Everything stays inside the frame; the picture is clipped to it.
class StoryTrackMap {
  public:
    // The name of the widget the map is built under, inside the frame.
    static constexpr const char* kRoot = "StoryTrackMap";
    // The least span of the view, in world units, so a short track is shown
    // with its surroundings.
    static constexpr float kLeastSpan = 44.0f;

    // Replaces what an earlier call built in the frame with the map.
    static void Build(platform::ui::Widget& frame, const TrackSpec& spec,
                      const NumberFormat& numbers);
    // The part of the world shown (world units) for points in a view of the
    // given aspect (width / height): their bounds with a margin, at least
    // kLeastSpan wide, inside the world where it can be.
    [[nodiscard]] static platform::ui::Rect View(const std::vector<platform::Vector2>& points,
                                                 float aspect);
};

}  // namespace galewright::ui::summary
