#pragma once

#include <SDL.h>

#include <cstdint>
#include <future>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/sdl/SdlApp.h"
#include "view/MapView.h"
#include "view/PixelCanvas.h"

namespace galewright::view {

// The earth picture under the map: samples the current style's picture into
// a canvas for a view (blending texels close up) and keeps, for every pixel
// it painted, how much of it the picture's water mask calls sea, which the
// regions painted over it read.
class EarthSampler {
  public:
    // The water of a pixel that is wholly sea.
    static constexpr std::uint16_t kAllWater = 256;

    // A picture read on a thread of its own: the picture, or why there is none.
    struct Decoded {
        platform::sdl::SdlPtr<SDL_Surface> surface;
        std::string problem;
    };

    // Reads pictures by resource path; a missing one is warned of and drawn as space.
    EarthSampler(const platform::Resources& resources, platform::Log& log);

    // Starts reading the earth picture at texturePath and its data picture on
    // threads of their own, so that the first paint does not wait for them
    // on the thread that draws.
    void Preload(const std::string& texturePath);

    // Paints the canvas's clip with the earth picture at texturePath (its
    // data picture beside it holds the water mask) as the view sees it.
    void Paint(PixelCanvas& canvas, const MapView& view, const std::string& texturePath);

    // Whether the last paint had a water mask to read.
    [[nodiscard]] bool HasWaterMask() const { return static_cast<bool>(_earthData); }
    // Whether canvas row y of the last paint lies on the picture.
    [[nodiscard]] bool RowOnPicture(int y) const { return _rows[static_cast<std::size_t>(y)] >= 0; }
    // The water under each pixel of canvas row y, 0 (land) to kAllWater.
    [[nodiscard]] const std::uint16_t* WaterRow(int y) const {
        return _water.data() + static_cast<std::size_t>(y) * _width;
    }

  private:
    [[nodiscard]] std::uint16_t* MutableWaterRow(int y) {
        return _water.data() + static_cast<std::size_t>(y) * _width;
    }
    // The picture and its water mask, loaded when the path changes.
    void Load(const std::string& texturePath);

    static constexpr std::uint32_t kFullCoverage = 255u * 256u;

    const platform::Resources& _resources;
    platform::Log& _log;
    std::string _earthPath;
    // The pictures Preload is reading, and their path (empty when none).
    std::string _pendingPath;
    std::future<Decoded> _pendingEarth;
    std::future<Decoded> _pendingData;
    platform::sdl::SdlPtr<SDL_Surface> _earth;
    platform::sdl::SdlPtr<SDL_Surface> _earthData;
    // The canvas width of the last paint.
    std::size_t _width = 0;
    // The texel under each canvas column's and row's centre (-1 off the picture).
    std::vector<int> _columns;
    std::vector<int> _rows;
    // The first texel of each column's and row's bilinear pair, and the
    // weight of the second (of 256); used close up, where texels are blended.
    std::vector<int> _columns0;
    std::vector<int> _rows0;
    std::vector<std::uint32_t> _fractionX;
    std::vector<std::uint32_t> _fractionY;
    // One row's texels with the two rows of the picture already mixed: the
    // colour, and the water mask's coverage (of 255 x 256); and for each
    // canvas column the first texel of its pair among them (-1 off the picture).
    std::vector<std::uint32_t> _blendColour;
    std::vector<std::uint32_t> _blendWater;
    std::vector<int> _pairs;
    // The water under every canvas pixel, 0 (land) to kAllWater.
    std::vector<std::uint16_t> _water;
};

}  // namespace galewright::view
