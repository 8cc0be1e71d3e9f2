#include "ui/summary/StoryTrackMap.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "damage/StormSeries.h"
#include "platform/ui/Polyline.h"
#include "platform/ui/Widget.h"
#include "ui/NumberFormat.h"
#include "ui/panels/TextExtent.h"
#include "ui/summary/StoryStyle.h"

namespace galewright::ui::summary {

using platform::ui::Color;
using platform::ui::HorizontalAlign;
using platform::ui::Rect;
using platform::ui::Vec2;
using platform::ui::Widget;

namespace {

// The world in world units: x = longitude × 400/360, y = latitude × 200/180.
constexpr Rect kWorld{-200.0f, -100.0f, 400.0f, 200.0f};
// Where an empty map looks: the Caribbean, where most storms begin.
constexpr platform::Vector2 kDefaultCentre{-77.8f, 22.2f};
constexpr float kMargin = 0.14f;
constexpr float kBorder = 2.0f;
// The grey relief tinted to the report's blues, and the land over it in sand.
constexpr Color kSeaTint{0x4A, 0x78, 0x9E, 0xFF};
constexpr Color kLandTint{0xE8, 0xDF, 0xC4, 0xFF};
constexpr Color kLabelPlate{0x05, 0x0E, 0x18, 0xC8};
constexpr Color kCity{0xFF, 0x5A, 0x5A, 0xFF};
constexpr float kLabelFont = 12.0f;
// Landfalls named on the map; later ones are marked only.
constexpr std::size_t kNamedLandfalls = 3;

// A widget that clips what is drawn under it to its own rectangle, so the
// world's picture shows only in the map's frame.
class ClipFrame final : public Widget {
  public:
    using Widget::Widget;
    [[nodiscard]] bool ClipsChildren() const override { return true; }
};

// Labels placed so far, to keep the next ones off them.
class LabelPlacer {
  public:
    LabelPlacer(Widget& root, Rect bounds) : _root(root), _bounds(bounds) {}

    // Puts a plated label beside a point: to its right, left, above or below,
    // whichever first fits the frame without covering an earlier label.
    // Returns false (and adds nothing) when none does.
    bool Place(const std::string& name, Vec2 at, const std::string& text, Color colour) {
        platform::ui::Label probe;
        probe.SetFontSize(kLabelFont);
        probe.SetText(text);
        const float w = TextExtent::Width(probe) + 10.0f;
        const float h = kLabelFont * TextExtent::kLineHeight + 4.0f;
        const Rect tries[] = {{at.x + 8.0f, at.y - h / 2.0f, w, h},
                              {at.x - 8.0f - w, at.y - h / 2.0f, w, h},
                              {at.x - w / 2.0f, at.y + 8.0f, w, h},
                              {at.x - w / 2.0f, at.y - 8.0f - h, w, h}};
        for (const Rect& r : tries) {
            if (!Inside(r) || Overlaps(r)) continue;
            StoryStyle::Fill(_root, name + "Plate", r, kLabelPlate);
            StoryStyle::Text(_root, name,
                             {r.x + 5.0f, r.y + 2.0f, r.width - 10.0f, r.height - 4.0f}, text,
                             kLabelFont, colour, HorizontalAlign::Left);
            _taken.push_back(r);
            return true;
        }
        return false;
    }
    // Keeps a rectangle free of labels (a marker, the legend).
    void Reserve(const Rect& r) { _taken.push_back(r); }

  private:
    [[nodiscard]] bool Inside(const Rect& r) const {
        return r.x >= _bounds.x && r.y >= _bounds.y && r.x + r.width <= _bounds.x + _bounds.width &&
               r.y + r.height <= _bounds.y + _bounds.height;
    }
    [[nodiscard]] bool Overlaps(const Rect& r) const {
        return std::any_of(_taken.begin(), _taken.end(), [&r](const Rect& t) {
            return r.x < t.x + t.width && t.x < r.x + r.width && r.y < t.y + t.height &&
                   t.y < r.y + r.height;
        });
    }

    Widget& _root;
    Rect _bounds;
    std::vector<Rect> _taken;
};

}  // namespace

Rect StoryTrackMap::View(const std::vector<platform::Vector2>& points, float aspect) {
    aspect = std::max(aspect, 0.1f);
    float x0 = kDefaultCentre.x;
    float x1 = kDefaultCentre.x;
    float y0 = kDefaultCentre.y;
    float y1 = kDefaultCentre.y;
    if (!points.empty()) {
        x0 = x1 = points.front().x;
        y0 = y1 = points.front().y;
        for (const auto p : points) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    }
    float w = std::max((x1 - x0) * (1.0f + 2.0f * kMargin), kLeastSpan);
    float h = std::max((y1 - y0) * (1.0f + 2.0f * kMargin), kLeastSpan / aspect);
    if (w / h < aspect) {
        w = h * aspect;
    } else {
        h = w / aspect;
    }
    // Never more than the world across; then inside it where it fits.
    if (w > kWorld.width) {
        w = kWorld.width;
        h = w / aspect;
    }
    float x = (x0 + x1) / 2.0f - w / 2.0f;
    float y = (y0 + y1) / 2.0f - h / 2.0f;
    x = std::clamp(x, kWorld.x, kWorld.x + kWorld.width - w);
    if (h <= kWorld.height) y = std::clamp(y, kWorld.y, kWorld.y + kWorld.height - h);
    return {x, y, w, h};
}

void StoryTrackMap::Build(Widget& frame, const TrackSpec& spec, const NumberFormat& numbers) {
    if (Widget* old = frame.FindPath(kRoot)) old->Destroy();
    const Vec2 size = frame.Size();
    auto& root = StoryStyle::Place<Widget>(frame, kRoot, {0.0f, 0.0f, size.x, size.y});
    StoryStyle::Fill(root, "Border", {0.0f, 0.0f, size.x, size.y}, StoryStyle::kAxis);
    const Rect inner{kBorder, kBorder, std::max(1.0f, size.x - 2.0f * kBorder),
                     std::max(1.0f, size.y - 2.0f * kBorder)};
    auto& clip = StoryStyle::Place<ClipFrame>(root, "Clip", inner);

    static const std::vector<damage::StormSample> kNoSamples;
    static const std::vector<damage::StormLandfall> kNoLandfalls;
    const auto& samples = spec.samples ? *spec.samples : kNoSamples;
    const auto& landfalls = spec.landfalls ? *spec.landfalls : kNoLandfalls;

    std::vector<platform::Vector2> points;
    points.reserve(samples.size() + landfalls.size() + spec.cities.size());
    for (const auto& s : samples) points.push_back(s.position);
    for (const auto& l : landfalls) points.push_back(l.position);
    for (const auto& c : spec.cities) points.push_back(c.position);
    const Rect view = View(points, inner.width / inner.height);
    const float scale = inner.width / view.width;
    // A world position in the clip frame's space.
    const auto local = [&](platform::Vector2 p) {
        return Vec2{(p.x - view.x) * scale, (p.y - view.y) * scale};
    };
    // The same in the map root's space, where the labels go.
    const auto outer = [&](platform::Vector2 p) {
        return local(p) + Vec2{kBorder, kBorder};
    };

    const Rect world{(kWorld.x - view.x) * scale, (kWorld.y - view.y) * scale, kWorld.width * scale,
                     kWorld.height * scale};
    StoryStyle::Fill(clip, "Sea", world, kSeaTint).sprite = spec.mapPicture;
    if (!spec.landPicture.empty()) {
        StoryStyle::Fill(clip, "Land", world, kLandTint).sprite = spec.landPicture;
    }

    // The track: a dark casing under it, then one line per run of a category.
    if (samples.size() >= 2) {
        auto& casing = StoryStyle::Place<platform::ui::Polyline>(clip, "TrackCasing", {0, 0, 0, 0});
        casing.color = {0x05, 0x0E, 0x18, 0xB0};
        casing.thickness = 5.0f;
        for (const auto& s : samples) casing.points.push_back(local(s.position));
    }
    std::size_t runs = 0;
    platform::ui::Polyline* run = nullptr;
    std::size_t runBand = 0;
    for (const auto& s : samples) {
        const std::size_t band = StoryStyle::BandOf(s.strength, spec.bandNames.size());
        const Vec2 p = local(s.position);
        if (run == nullptr || band != runBand) {
            auto& next = StoryStyle::Place<platform::ui::Polyline>(
                clip, fmt::format("Track{}", runs++), {0, 0, 0, 0});
            next.color = StoryStyle::Band(band);
            next.thickness = 3.0f;
            // Joined to the run before, so the line has no gaps.
            if (run != nullptr) next.points.push_back(run->points.back());
            next.points.push_back(p);
            run = &next;
            runBand = band;
        } else {
            run->points.push_back(p);
        }
    }
    if (run != nullptr && run->points.size() == 1)
        run->points.push_back(run->points.front() + Vec2{2, 0});

    LabelPlacer labels(root, inner);
    // Markers keep clear of the edge, so a turned one stays inside too.
    const Rect marked{inner.x + 8.0f, inner.y + 8.0f, inner.width - 16.0f, inner.height - 16.0f};

    // The legend: the categories the storm reached, a landfall and a city.
    std::size_t strongest = 0;
    for (const auto& s : samples)
        strongest = std::max(strongest, StoryStyle::BandOf(s.strength, spec.bandNames.size()));
    {
        float x = inner.x + 6.0f;
        const float y = inner.y + 6.0f;
        const float h = 18.0f;
        std::vector<std::pair<std::string, Color>> keys;
        if (!samples.empty()) {
            for (std::size_t b = 0; b <= strongest && b < spec.bandNames.size(); ++b) {
                keys.emplace_back(spec.bandNames[b], StoryStyle::Band(b));
            }
        }
        float width = 8.0f;
        for (const auto& [name, colour] : keys)
            width += 16.0f + static_cast<float>(name.size()) * 7.0f;
        width += 84.0f + (spec.cities.empty() ? 0.0f : 84.0f);
        width = std::min(width, inner.width - 12.0f);
        StoryStyle::Fill(root, "LegendPlate", {x - 4.0f, y - 2.0f, width, h + 4.0f}, kLabelPlate);
        labels.Reserve({x - 4.0f, y - 2.0f, width, h + 4.0f});
        std::size_t i = 0;
        for (const auto& [name, colour] : keys) {
            const float w = static_cast<float>(name.size()) * 7.0f;
            if (x + 16.0f + w > inner.x + width) break;
            StoryStyle::Fill(root, fmt::format("LegendSwatch{}", i), {x, y + 6.0f, 10.0f, 6.0f},
                             colour);
            StoryStyle::Text(root, fmt::format("LegendName{}", i), {x + 12.0f, y, w, h}, name,
                             10.0f, StoryStyle::kText, HorizontalAlign::Left);
            x += 16.0f + w;
            ++i;
        }
        if (x + 84.0f <= inner.x + width) {
            auto& mark = StoryStyle::Fill(root, "LegendLandfall", {x + 5.0f, y + 9.0f, 8.0f, 8.0f},
                                          StoryStyle::kText);
            mark.Transform().pivot = {0.5f, 0.5f};
            mark.Transform().rotation = 45.0f;
            StoryStyle::Text(root, "LegendLandfallName", {x + 14.0f, y, 66.0f, h}, "landfall",
                             10.0f, StoryStyle::kText, HorizontalAlign::Left);
            x += 84.0f;
        }
        if (!spec.cities.empty() && x + 84.0f <= inner.x + width + 1.0f) {
            auto& dot = StoryStyle::Fill(root, "LegendCity", {x, y + 5.0f, 8.0f, 8.0f}, kCity);
            dot.sprite = "Sprites/Generated/Disc";
            StoryStyle::Text(root, "LegendCityName", {x + 11.0f, y, 70.0f, h}, "hardest hit", 10.0f,
                             StoryStyle::kText, HorizontalAlign::Left);
        }
    }

    if (samples.empty()) {
        auto& none =
            StoryStyle::Text(root, "NoTrack", inner, "No track yet: the game ended at once", 13.0f,
                             StoryStyle::kText, HorizontalAlign::Center);
        none.wrap = true;
        return;
    }

    // Where the storm began.
    const Vec2 start = outer(samples.front().position);
    auto& origin = StoryStyle::Fill(root, "Start", {start.x - 5.0f, start.y - 5.0f, 10.0f, 10.0f},
                                    StoryStyle::kText);
    origin.sprite = "Sprites/Generated/Disc";
    labels.Reserve({start.x - 5.0f, start.y - 5.0f, 10.0f, 10.0f});

    // The hardest-hit cities' dots; their names find room before the
    // landfalls' do.
    for (std::size_t i = 0; i < spec.cities.size(); ++i) {
        const Vec2 at = outer(spec.cities[i].position);
        if (!marked.Contains(at)) continue;
        auto& dot = StoryStyle::Fill(root, fmt::format("City{}", i),
                                     {at.x - 4.0f, at.y - 4.0f, 8.0f, 8.0f}, kCity);
        dot.sprite = "Sprites/Generated/Disc";
        labels.Reserve({at.x - 4.0f, at.y - 4.0f, 8.0f, 8.0f});
    }
    // Landfalls over the cities' dots, which often lie where the storm came
    // ashore: a diamond each, the first few named with their time.
    for (std::size_t i = 0; i < landfalls.size(); ++i) {
        const Vec2 at = outer(landfalls[i].position);
        if (!marked.Contains(at)) continue;
        auto& mark = StoryStyle::Fill(root, fmt::format("Landfall{}", i),
                                      {at.x, at.y, 10.0f, 10.0f}, StoryStyle::kText);
        mark.Transform().pivot = {0.5f, 0.5f};
        mark.Transform().rotation = 45.0f;
        StoryStyle::Fill(
            mark, "Core", {2.0f, 2.0f, 6.0f, 6.0f},
            StoryStyle::Band(StoryStyle::BandOf(landfalls[i].strength, spec.bandNames.size())));
        labels.Reserve({at.x - 7.0f, at.y - 7.0f, 14.0f, 14.0f});
    }
    for (std::size_t i = 0; i < spec.cities.size(); ++i) {
        const HitCity& city = spec.cities[i];
        const Vec2 at = outer(city.position);
        if (!marked.Contains(at)) continue;
        const std::string figure =
            city.deaths > 0
                ? numbers.Grouped(city.deaths) + (city.deaths == 1 ? " death" : " deaths")
                : StoryStyle::Compact(static_cast<double>(city.damage)) + " damage";
        labels.Place(fmt::format("CityName{}", i), at, city.name + "  " + figure,
                     StoryStyle::kText);
    }
    std::vector<std::string> named;
    for (std::size_t i = 0; i < landfalls.size() && named.size() < kNamedLandfalls; ++i) {
        const Vec2 at = outer(landfalls[i].position);
        if (!marked.Contains(at)) continue;
        const auto& l = landfalls[i];
        const std::string where = l.country.empty() ? l.place : l.country;
        std::string name = fmt::format(
            "{} {}", where,
            StoryStyle::Clock(static_cast<double>(l.tick) / damage::StormSeries::kTicksPerSecond));
        // A centre that wavers over the coast comes ashore again within the
        // second: the same words twice side by side say nothing more.
        if (std::find(named.begin(), named.end(), name) != named.end()) continue;
        if (labels.Place(fmt::format("LandfallName{}", i), at, name, StoryStyle::kCaption)) {
            named.push_back(std::move(name));
        }
    }
}

}  // namespace galewright::ui::summary
