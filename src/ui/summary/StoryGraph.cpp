/*
 * Builds a graph out of child widgets in one pass: plate and title, the value scale with its bands
 * and grid, the time scale, the axes and last the line. The top of the value axis is settled
 * before anything is placed by value, since bands, grid and line must share one scale. Positions
 * are measured from the bottom-left corner, so larger values lie higher.
 */
#include "ui/summary/StoryGraph.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/Polyline.h"
#include "platform/ui/Widget.h"
#include "ui/panels/TextExtent.h"
#include "ui/summary/StoryStyle.h"

namespace galewright::ui::summary {

using platform::ui::HorizontalAlign;
using platform::ui::Rect;
using platform::ui::Vec2;
using platform::ui::Widget;

namespace {

// Room for the value labels at the left, the time labels below and the title above.
constexpr float kLeft = 52.0f;
constexpr float kRight = 12.0f;
constexpr float kBottom = 22.0f;
constexpr float kTop = 30.0f;
constexpr float kTickFont = 11.0f;
// Bands thinner than this show no name.
constexpr float kNamedBand = 12.0f;

}  // namespace

void StoryGraph::Build(Widget& frame, const GraphSpec& spec) {
    // The old tree goes first, so a rebuild does not stack a second graph under the same name.
    if (Widget* old = frame.FindPath(kRoot)) old->Destroy();
    const Vec2 size = frame.Size();
    auto& root = StoryStyle::Place<Widget>(frame, kRoot, {0.0f, 0.0f, size.x, size.y});
    StoryStyle::Fill(root, "Plate", {0.0f, 0.0f, size.x, size.y}, StoryStyle::kPlate);
    // The title takes what its text needs; the figure the rest of the line.
    auto& title =
        StoryStyle::Text(root, "Title", {10.0f, size.y - 26.0f, size.x * 0.6f, 22.0f}, spec.title,
                         14.0f, StoryStyle::kText, HorizontalAlign::Left, true);
    // The title is capped at 60% of the frame so that the figure keeps some room. In a frame 400
    // wide the cap is 240, the figure then starts at 258 and has 132 left.
    title.Transform().sizeDelta.x = std::min(TextExtent::Width(title) + 6.0f, size.x * 0.6f);
    const float figureX = 10.0f + title.Transform().sizeDelta.x + 8.0f;
    StoryStyle::Text(root, "Figure", {figureX, size.y - 26.0f, size.x - 10.0f - figureX, 22.0f},
                     spec.figure, 14.0f, spec.line, HorizontalAlign::Right, true);

    // A frame smaller than the margins would give a negative plot, hence the floor of 1 each way.
    const Rect plot{kLeft, kBottom, std::max(1.0f, size.x - kLeft - kRight),
                    std::max(1.0f, size.y - kBottom - kTop)};

    // The value axis: up to the highest band the line reaches into (and the
    // next, to show what the storm fell short of), else a round top above
    // the line's highest point.
    float highest = 0.0f;
    for (const Vec2 p : spec.points) highest = std::max(highest, p.y);
    float top = std::max(spec.leastTop, highest);
    if (!spec.bands.empty()) {
        // The last band that starts at or below the highest value wins, which relies on the bands
        // being in rising order. With starts 0, 1, 2, 3 and a highest value of 1.4, reached is 1
        // and shown is 2; in the last band, shown stays on it.
        std::size_t reached = 0;
        for (std::size_t i = 0; i < spec.bands.size(); ++i) {
            if (highest >= spec.bands[i].from) reached = i;
        }
        const std::size_t shown = std::min(reached + 1, spec.bands.size() - 1);
        top = std::max(top, spec.bands[shown].to);
    }
    const double valueStep = StoryStyle::NiceStep(static_cast<double>(top), 4);
    // Rounds the top up to a whole number of steps: 4297 gives a step of 2000 and a top of 6000.
    // The 1e-6 stops a top already on a step from gaining another through rounding error.
    top = static_cast<float>(std::ceil(static_cast<double>(top) / valueStep - 1e-6) * valueStep);
    const auto yOf = [&](float value) {
        return plot.y + value / top * plot.height;
    };

    for (std::size_t i = 0; i < spec.bands.size(); ++i) {
        const GraphBand& band = spec.bands[i];
        // With bands in rising order, the later ones start above the axis too.
        if (band.from >= top) break;
        const float y0 = yOf(band.from);
        const float y1 = yOf(std::min(band.to, top));
        auto shade = band.colour;
        // Only this copy turns translucent; the name below is drawn in the band's own colour.
        shade.a = 0x38;
        StoryStyle::Fill(root, fmt::format("Band{}", i), {plot.x, y0, plot.width, y1 - y0}, shade);
        if (y1 - y0 >= kNamedBand) {
            StoryStyle::Text(root, fmt::format("BandName{}", i),
                             {plot.x + plot.width - 48.0f, y0, 46.0f, std::min(y1 - y0, 14.0f)},
                             band.name, 10.0f, band.colour, HorizontalAlign::Right);
        }
    }

    int row = 0;
    // The slack of a thousandth of a step keeps the top tick when the repeated additions land
    // slightly above it.
    for (double v = 0.0; v <= static_cast<double>(top) + valueStep * 1e-3; v += valueStep, ++row) {
        const float y = yOf(static_cast<float>(v));
        // Row 0 gets a label but no grid line, as the time axis runs there.
        if (row > 0) {
            StoryStyle::Fill(root, fmt::format("GridLine{}", row),
                             {plot.x, y - 0.5f, plot.width, 1.0f}, StoryStyle::kGrid);
        }
        const float labelY = std::clamp(y - 8.0f, 0.0f, size.y - 16.0f);
        StoryStyle::Text(root, fmt::format("ValueTick{}", row), {0.0f, labelY, kLeft - 6.0f, 16.0f},
                         StoryStyle::Compact(v), kTickFont, StoryStyle::kCaption,
                         HorizontalAlign::Right);
    }

    // The last point gives the length because points are in time order. The floor of 10 seconds
    // keeps xOf from dividing by zero.
    const double seconds =
        std::max(10.0, spec.points.empty() ? 0.0 : static_cast<double>(spec.points.back().x));
    // A game of 125 seconds asks for 25 a step and gets 30, so the ticks read 0:00 to 2:00.
    const double timeStep = StoryStyle::NiceTimeStep(seconds, 5);
    const auto xOf = [&](double t) {
        return plot.x + static_cast<float>(t / seconds) * plot.width;
    };
    int column = 0;
    for (double t = 0.0; t <= seconds + 1e-6; t += timeStep, ++column) {
        const float x = xOf(t);
        const float labelX = std::clamp(x - 24.0f, 0.0f, size.x - 48.0f);
        StoryStyle::Text(root, fmt::format("TimeTick{}", column), {labelX, 2.0f, 48.0f, 16.0f},
                         StoryStyle::Clock(t), kTickFont, StoryStyle::kCaption,
                         HorizontalAlign::Center);
    }

    StoryStyle::Fill(root, "ValueAxis", {plot.x - 1.5f, plot.y, 1.5f, plot.height},
                     StoryStyle::kAxis);
    StoryStyle::Fill(root, "TimeAxis", {plot.x, plot.y - 1.5f, plot.width, 1.5f},
                     StoryStyle::kAxis);

    // The axes and ticks are already placed, so an empty graph still shows them around the
    // message.
    if (spec.points.empty()) {
        auto& none =
            StoryStyle::Text(root, "NoStory", plot, "Nothing to tell yet: the game ended at once",
                             12.0f, StoryStyle::kCaption, HorizontalAlign::Center);
        none.wrap = true;
        return;
    }
    auto& line = StoryStyle::Place<platform::ui::Polyline>(root, "Line", plot);
    line.color = spec.line;
    line.thickness = 2.0f;
    line.points.reserve(spec.points.size());
    for (const Vec2 p : spec.points) {
        // The line's widget sits at the plot's corner, so its points are relative to that: plot.x
        // is taken off again and plot.y is not added. The clamp holds negative values on the time
        // axis.
        line.points.push_back({xOf(static_cast<double>(p.x)) - plot.x,
                               std::clamp(p.y / top, 0.0f, 1.0f) * plot.height});
    }
    // A single point still shows, as a short level stroke.
    if (line.points.size() == 1) line.points.push_back(line.points.front() + Vec2{2.0f, 0.0f});
}

}  // namespace galewright::ui::summary
