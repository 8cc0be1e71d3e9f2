#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Vector2.h"
#include "platform/worldmap/WorldMapKit.h"
#include "view/EarthSampler.h"
#include "view/MapView.h"
#include "view/PixelCanvas.h"
#include "view/ScanlineFill.h"

namespace galewright::view {

// The regions over the earth picture: soft country tints filled by the
// even-odd rule with smooth edges, country or province borders, the sea where the picture
// shows land no region covers, and the warm-water zone with its dotted
// edge, which only the sea takes.
class RegionPainter {
  public:
    // The regions of a kit, with the warm-water zone's outline in world units.
    RegionPainter(const platform::WorldMapKit& map, std::vector<platform::Vector2> warmWater);

    // Paints the regions in the canvas's clip over the earth the sampler
    // just painted there; close up the provinces draw the land and its coast.
    void Paint(PixelCanvas& canvas, const EarthSampler& earth, const MapView& view, bool provinces);

  private:
    // The region's rings in pixels of the canvas, into _rings.
    void RingsInView(const MapView& view, const platform::MapRegion& region);
    void FillRings(PixelCanvas& canvas, const EarthSampler& earth, std::size_t ringCount,
                   SDL_Color color);
    void StrokeRings(PixelCanvas& canvas, std::size_t ringCount, SDL_Color color);
    // Sea where the picture shows land outside every region.
    void PaintOpenSea(PixelCanvas& canvas, const EarthSampler& earth);
    void PaintWarmWater(PixelCanvas& canvas, const MapView& view);
    void PaintWarmWaterEdge(PixelCanvas& canvas);

    const platform::WorldMapKit& _map;
    std::vector<platform::Vector2> _warmWater;
    std::unordered_map<std::string, std::int32_t> _countryIdByName;
    ScanlineFill _scanline;
    std::vector<std::vector<PixelPoint>> _rings;
    // How much of each canvas pixel the regions filled (land), 0 to
    // kAllLand, so the sea and its wash take only the rest.
    std::vector<std::uint8_t> _land;
    static constexpr std::uint8_t kAllLand = 255;
};

}  // namespace galewright::view
