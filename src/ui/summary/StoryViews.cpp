/*
 * Turns the storm's recorded samples and the map's cities into a track map and four graphs. Frames
 * are looked up once, at construction, and Show builds a picture in each one that was found,
 * passing over the null entries. Show prepares the band names first because the map, the wind
 * graph and its peak figure all use them. The ranking of cities is read from the map at the time
 * of the call, while the graphs draw only on the samples.
 */
#include "ui/summary/StoryViews.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "damage/MapManager.h"
#include "damage/PlayerArea.h"
#include "damage/PlayerCity.h"
#include "damage/StormSeries.h"
#include "hurricane/HurricaneManager.h"
#include "platform/ui/Widget.h"
#include "platform/worldmap/WorldMapKit.h"
#include "ui/summary/StoryGraph.h"
#include "ui/summary/StoryStyle.h"

namespace galewright::ui::summary {

using platform::ui::Vec2;

namespace {

// Indexes _frames, so the order must stay that of StoryViews::kFrames: kDeaths is 2 because
// "DeathsGraph" is entry 2 there.
enum FrameIndex : std::size_t { kTrack, kStrength, kDeaths, kFlood, kStructure };

// A running total as a graph's points, from nought at the start.
template <typename Read>
std::vector<Vec2> Totals(const std::vector<damage::StormSample>& samples, Read read) {
    std::vector<Vec2> points;
    // Without samples the graph gets no points at all, rather than a lone origin. One sample at 60
    // seconds reading 10 gives (0, 0) and (60, 10).
    if (samples.empty()) return points;
    points.reserve(samples.size() + 1);
    points.push_back({0.0f, 0.0f});
    for (const auto& s : samples) {
        points.push_back({static_cast<float>(s.Seconds()), static_cast<float>(read(s))});
    }
    return points;
}

// The land picture beside the scenario's map picture.
std::string LandPicture(const std::string& mapPicture) {
    constexpr std::string_view scenic = platform::WorldMapKit::kScenicTexture;
    // Only the ending is exchanged, so the folder in front of it is kept. A path with another
    // ending gives an empty string.
    if (!std::string_view(mapPicture).ends_with(scenic)) return {};
    return mapPicture.substr(0, mapPicture.size() - scenic.size()) +
           std::string(platform::WorldMapKit::kDataTexture);
}

}  // namespace

StoryViews::StoryViews(platform::ui::Widget& panel) {
    for (std::size_t i = 0; i < kFrames.size(); ++i) _frames[i] = panel.FindByName(kFrames[i]);
}

bool StoryViews::Any() const {
    return std::any_of(_frames.begin(), _frames.end(), [](auto* f) { return f != nullptr; });
}

platform::ui::Widget* StoryViews::Frame(std::string_view name) const {
    for (std::size_t i = 0; i < kFrames.size(); ++i) {
        // The string_view on the left makes this compare characters, not pointers.
        if (name == kFrames[i]) return _frames[i];
    }
    return nullptr;
}

std::vector<HitCity> StoryViews::HardestHit(const damage::MapManager& map, std::size_t count) {
    std::vector<HitCity> hit;
    for (const auto& area : map.Areas()) {
        for (const damage::PlayerCity* city : area->Cities()) {
            const float damage = city->StructuralDamage.Load() + city->TotalFloodDamage.Load();
            // The negated test also drops a NaN sum, which could not be cast to an integer below.
            // A sum of 0.4 passes, though it is stored as 0.
            if (!(damage > 0.0f)) continue;
            const auto p = city->Position();
            hit.push_back({city->Name(),
                           {p.X, p.Y},
                           static_cast<std::int64_t>(city->PopulationKilled.Load()),
                           static_cast<std::int64_t>(damage)});
        }
    }
    // Stable, so equal cities keep the map's order and the names never shuffle.
    std::stable_sort(hit.begin(), hit.end(), [](const HitCity& a, const HitCity& b) {
        // Deaths decide first and damage only parts equal deaths: (5 deaths, 20 damage) comes
        // before (5, 10), and both before (0, 900).
        return a.deaths != b.deaths ? a.deaths > b.deaths : a.damage > b.damage;
    });
    // Only ever shrinks the list; resizing a shorter one would pad it with blank cities.
    if (hit.size() > count) hit.resize(count);
    return hit;
}

void StoryViews::Show(const damage::StormSeries* series, const damage::MapManager& map,
                      const std::string& mapPicture, const NumberFormat& numbers) {
    // Static empty vectors stand in for a null series, so the code below needs no null test and
    // the pointers put in TrackSpec have something lasting to point at.
    static const std::vector<damage::StormSample> kNone;
    static const std::vector<damage::StormLandfall> kNoLandfalls;
    const auto& samples = series ? series->Samples() : kNone;
    const auto& landfalls = series ? series->Landfalls() : kNoLandfalls;

    const auto categories = hurricane::HurricaneManager::CategoryBands();
    std::vector<std::string> names;
    names.reserve(categories.size());
    // Entry i names categories[i]; the graph's bands below pair the two lists by index.
    for (const auto& band : categories) names.push_back(StoryStyle::ShortName(band.status));

    if (auto* frame = _frames[kTrack]) {
        TrackSpec track;
        track.mapPicture = mapPicture;
        track.landPicture = LandPicture(mapPicture);
        track.samples = &samples;
        track.landfalls = &landfalls;
        track.cities = HardestHit(map, kCitiesNamed);
        track.bandNames = names;
        StoryTrackMap::Build(*frame, track, numbers);
    }
    if (auto* frame = _frames[kStrength]) {
        GraphSpec spec;
        spec.title = "Wind, mph";
        spec.line = StoryStyle::kText;
        spec.leastTop = 40.0f;
        for (std::size_t i = 0; i < categories.size(); ++i) {
            spec.bands.push_back(
                {categories[i].windFrom, categories[i].windTo, names[i], StoryStyle::Band(i)});
        }
        const damage::StormSample* peak = nullptr;
        for (const auto& s : samples) {
            spec.points.push_back({static_cast<float>(s.Seconds()), s.windSpeed});
            // The peak is chosen by strength, not by wind speed, and the first of equal samples is
            // kept. The figure then quotes that sample's own wind.
            if (peak == nullptr || s.strength > peak->strength) peak = &s;
        }
        if (peak != nullptr) {
            spec.figure = fmt::format("Peak {}, {:.0f} mph",
                                      names[StoryStyle::BandOf(peak->strength, names.size())],
                                      peak->windSpeed);
        }
        StoryGraph::Build(*frame, spec);
    }
    struct Total {
        FrameIndex frame;
        const char* title;
        platform::ui::Color colour;
        std::int64_t damage::StormSample::*field;
    };
    // The three totals differ only in frame, title, colour and the sample field they read, so a
    // pointer to member lets one loop draw them all.
    for (const Total& t :
         {Total{kDeaths, "Deaths", StoryStyle::kDeaths, &damage::StormSample::deaths},
          Total{kFlood, "Flood damage", StoryStyle::kFlood, &damage::StormSample::floodDamage},
          Total{kStructure, "Structure damage", StoryStyle::kStructure,
                &damage::StormSample::structureDamage}}) {
        auto* frame = _frames[t.frame];
        if (frame == nullptr) continue;
        GraphSpec spec;
        spec.title = t.title;
        spec.line = t.colour;
        spec.points = Totals(samples, [&t](const damage::StormSample& s) { return s.*t.field; });
        // The fields are running totals, so the last sample already holds the final figure. It is
        // read as an integer, whereas the points are floats, which cannot hold every whole number
        // above 16,777,216.
        if (!samples.empty()) spec.figure = numbers.Grouped(samples.back().*t.field);
        StoryGraph::Build(*frame, spec);
    }
}

}  // namespace galewright::ui::summary
