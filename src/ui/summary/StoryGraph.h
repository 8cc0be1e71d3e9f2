#pragma once

#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace galewright::platform::ui {
class Widget;
}

namespace galewright::ui::summary {

// A band of values shaded behind a graph's line, with its name.
struct GraphBand {
    float from = 0.0f;
    float to = 0.0f;
    std::string name;
    platform::ui::Color colour;
};

// What one graph of the story shows: a line over game time, its title and
// the figure that sums it up, and optionally bands behind it.
struct GraphSpec {
    std::string title;
    // The summing-up figure at the top right ("4,297", "Peak Cat 4, 140 mph").
    std::string figure;
    platform::ui::Color line;
    // Points as (seconds of game time, value), in time order.
    std::vector<platform::ui::Vec2> points;
    // Shaded behind the line, lowest first; the value axis then reaches the
    // top of the highest band it shows.
    std::vector<GraphBand> bands;
    // The value axis reaches at least this far.
    float leastTop = 10.0f;
};

// Draws a graph of the story into a frame of a panel: a plate, the title,
// axes with round steps and readable numbers, game time along the bottom,
// the bands and the line, all inside the frame. A graph without points says
// so instead of drawing a line.
class StoryGraph {
  public:
    // The name of the widget the graph is built under, inside the frame.
    static constexpr const char* kRoot = "StoryGraph";

    // Replaces what an earlier call built in the frame with the graph.
    static void Build(platform::ui::Widget& frame, const GraphSpec& spec);
};

}  // namespace galewright::ui::summary
