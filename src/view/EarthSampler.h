#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/sdl/SdlApp.h"
#include "view/MapView.h"
#include "view/PixelCanvas.h"

namespace galewright::view {

class EarthPictures;
struct DecodedEarth;

// The earth under the map: colours the current style's relief picture (its
// heights) as land, shaded by its slopes, and as sea, by its depth, samples
// them into a canvas for a view (blending texels whenever one covers more
// than a pixel) and keeps, for every pixel it painted, how much of it the
// data picture's water mask calls sea, which the regions painted over it read.
class EarthSampler {
  public:
    // The water of a pixel that is wholly sea.
    static constexpr std::uint16_t kAllWater = 256;

    // A picture read on a thread of its own: the picture, or why there is
    // none; for the relief picture, its land and sea coloured instead.
    struct Decoded {
        platform::sdl::SdlPtr<SDL_Surface> surface;
        std::string problem;
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> land;
        std::vector<std::uint32_t> sea;
    };

    // Reads pictures by resource path, through the window's shared pictures
    // when given (else its own); a missing one is warned of and drawn as space.
    EarthSampler(const platform::Resources& resources, platform::Log& log,
                 EarthPictures* shared = nullptr);
    ~EarthSampler();
    EarthSampler(const EarthSampler&) = delete;
    EarthSampler& operator=(const EarthSampler&) = delete;

    // Decodes a picture into ARGB; touches nothing shared, so it may run on
    // any thread once the PNG reader is ready.
    static Decoded DecodePicture(std::optional<std::filesystem::path> file,
                                 const std::string& path);
    // Decodes the relief picture and colours it as land and sea (no surface
    // is kept); may run on any thread as DecodePicture may.
    static Decoded DecodeRelief(std::optional<std::filesystem::path> file, const std::string& path);
    // The data picture beside an earth picture, which keeps the water mask in its alpha.
    static std::string DataPathOf(std::string texturePath);

    // Starts reading the earth picture at texturePath and its data picture on
    // threads of their own, colouring the relief there too, so that the first
    // paint does not wait for them on the thread that draws.
    void Preload(const std::string& texturePath);

    // Paints the canvas's clip with the earth of the relief picture at
    // texturePath (its data picture beside it holds the water mask) as the
    // view sees it.
    void Paint(PixelCanvas& canvas, const MapView& view, const std::string& texturePath);

    // Whether the last paint had a water mask to read.
    [[nodiscard]] bool HasWaterMask() const { return EarthData() != nullptr; }
    // Whether canvas row y of the last paint lies on the picture.
    [[nodiscard]] bool RowOnPicture(int y) const { return _rows[static_cast<std::size_t>(y)] >= 0; }
    // The water under each pixel of canvas row y, 0 (land) to kAllWater.
    [[nodiscard]] const std::uint16_t* WaterRow(int y) const {
        return _water.data() + static_cast<std::size_t>(y) * _width;
    }
    // The land's colour under canvas pixel (x, y) of the last paint, on a row
    // on the picture: for a region's land where the mask shows sea.
    [[nodiscard]] std::uint32_t LandAt(int x, int y) const { return Sample(*_land, x, y); }
    // The sea's colour there: for sea where the mask shows land.
    [[nodiscard]] std::uint32_t SeaAt(int x, int y) const { return Sample(*_sea, x, y); }

  private:
    // One of the coloured pictures at a canvas pixel, as the last paint sampled it.
    [[nodiscard]] std::uint32_t Sample(const std::vector<std::uint32_t>& picture, int x,
                                       int y) const;
    [[nodiscard]] std::uint16_t* MutableWaterRow(int y) {
        return _water.data() + static_cast<std::size_t>(y) * _width;
    }
    // The picture and its water mask, loaded when the path changes.
    void Load(const std::string& texturePath);
    // The data picture of the current pictures when it fits the relief, else null.
    [[nodiscard]] const SDL_Surface* EarthData() const;

    static constexpr std::uint32_t kFullCoverage = 255u * 256u;

    platform::Log& _log;
    std::string _earthPath;
    // The pictures when none are shared, and the pictures used.
    std::unique_ptr<EarthPictures> _ownPictures;
    EarthPictures* _pictures;
    // The current pictures: the relief coloured as land (heights below the
    // sea taken as the coast) and as sea (heights above it taken as the
    // shore), shaded, one ARGB value per texel, row 0 at the north.
    std::shared_ptr<const DecodedEarth> _current;
    int _pictureWidth = 0;
    int _pictureHeight = 0;
    const std::vector<std::uint32_t>* _land = &_none;
    const std::vector<std::uint32_t>* _sea = &_none;
    std::vector<std::uint32_t> _none;
    // Whether the last paint blended texels.
    bool _smooth = false;
    // The canvas width of the last paint.
    std::size_t _width = 0;
    // The texel under each canvas column's and row's centre (-1 off the picture).
    std::vector<int> _columns;
    std::vector<int> _rows;
    // Where a texel spans many pixels, the colours are blended from four
    // texels each way by a cubic B-spline, whose slope has no kinks at the
    // texels' midlines as a bilinear blend's has (they show as a faint grid of
    // squares on a smooth sea floor): the spline is worked out at knots a few
    // pixels apart along each row and the pixels between take their straight
    // blend, which no eye tells from the curve.
    struct Knot {
        // The first of its four texels among the row's blended texels.
        std::size_t first = 0;
        // Their weights, of kWeightOne.
        std::array<std::uint32_t, 4> weights{};
    };
    // Works out the knots of the clip's columns for a view.
    void PlaceKnots(const MapView& view, int x0, int x1, float texelsPerUnitX);
    // Blends the four texel rows of canvas row y into _splineLand and
    // _splineSea, and from them the row's knots' colours into _knotLand and _knotSea.
    void SplineRow(int y);
    // Paints the clip's pixels [x0, x1) of a row close up from the row's
    // knots' colours, with the water under them.
    void SplinePixels(std::uint32_t* row, std::uint16_t* water, int x0, int x1,
                      const std::uint32_t* knotLand, const std::uint32_t* knotSea,
                      const std::uint32_t* dither, std::uint32_t space) const;
    // A knot's three channels (at a 256th of a level) from a row's blended texels.
    void KnotColour(const std::uint32_t* texels, std::size_t knot, std::uint32_t* out) const;

    static constexpr std::uint32_t kWeightOne = 4096u;
    // The spline is used from texels this many pixels wide.
    static constexpr float kSplineTexelPixels = 16.0f;
    // Whether the last paint used the spline.
    bool _spline = false;
    std::vector<Knot> _knots;
    // The pixels from one knot to the next; each canvas column's knot before
    // it (as the offset of its channels in a row of knots' colours), and the
    // pixels it lies past that knot.
    int _knotPixels = 2;
    std::vector<int> _knotOf;
    std::vector<std::uint32_t> _knotShare;
    // The texel of the first of the rows' blended texels, and how many each row has.
    int _splineFirst = 0;
    std::size_t _splineTexels = 0;
    // The four texel rows of a canvas row blended: land and sea, three
    // channels of each texel at a 256th of a level.
    std::vector<std::uint32_t> _splineLand;
    std::vector<std::uint32_t> _splineSea;
    // The weights of each canvas row's four texel rows, of kWeightOne.
    std::vector<std::array<std::uint32_t, 4>> _weightsY;
    // Each canvas row's knots' colours, three channels each at a 256th of a
    // level, which the paint and the colours asked for by pixel blend between.
    std::vector<std::uint32_t> _knotLand;
    std::vector<std::uint32_t> _knotSea;
    // The first texel of each column's and row's bilinear pair, and the
    // weight of the second (of 256); used close up, where texels are blended.
    std::vector<int> _columns0;
    std::vector<int> _rows0;
    std::vector<std::uint32_t> _fractionX;
    std::vector<std::uint32_t> _fractionY;
    // One row's texels with the two rows of the pictures already mixed: the
    // land and sea colours, and the water mask's coverage (of 255 x 256); and
    // for each canvas column the first texel of its pair among them (-1 off
    // the picture).
    std::vector<std::uint32_t> _blendLand;
    std::vector<std::uint32_t> _blendSea;
    std::vector<std::uint32_t> _blendWater;
    std::vector<int> _pairs;
    // The water under every canvas pixel, 0 (land) to kAllWater.
    std::vector<std::uint16_t> _water;
};

// The pictures of one earth style as decoded for drawing: the relief
// coloured as land and sea, and the data picture with the water mask.
struct DecodedEarth {
    EarthSampler::Decoded relief;
    EarthSampler::Decoded data;
};

}  // namespace galewright::view
