// The map layer's CPU painting: even-odd fills with holes, smooth-edged
// fills and smooth lines.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/GameScenario.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/sdl/SdlApp.h"
#include "platform/worldmap/ReliefCode.h"
#include "platform/worldmap/WorldMapKit.h"
#include "testing/TestSupport.h"
#include "view/EarthPictures.h"
#include "view/EarthSampler.h"
#include "view/PixelCanvas.h"
#include "view/ScanlineFill.h"

namespace galewright::view {
namespace {

// Writes a small earth of 16 x 8 texels under Maps/Test of a folder: the
// relief picture's byte of each texel column, and a water mask that is sea or
// land everywhere. Returns its resource path.
std::string WriteEarth(const std::filesystem::path& assets,
                       const std::function<std::uint8_t(int)>& relief, bool sea) {
    constexpr int kTexels = 16;
    const auto folder = assets / "Maps" / "Test";
    std::filesystem::create_directories(folder);
    const auto write = [&](const char* name, std::uint32_t alpha, const auto& grey) {
        platform::sdl::SdlPtr<SDL_Surface> surface(
            SDL_CreateRGBSurfaceWithFormat(0, kTexels, kTexels / 2, 32, SDL_PIXELFORMAT_ARGB8888));
        for (int y = 0; y < kTexels / 2; ++y) {
            for (int x = 0; x < kTexels; ++x) {
                const std::uint32_t v = grey(x);
                static_cast<std::uint32_t*>(surface->pixels)[y * (surface->pitch / 4) + x] =
                    (alpha << 24) | (v << 16) | (v << 8) | v;
            }
        }
        EXPECT_EQ(IMG_SavePNG(surface.get(), (folder / name).c_str()), 0) << name;
    };
    write("EarthScenic.png", 255, [&](int x) { return static_cast<std::uint32_t>(relief(x)); });
    write("EarthData.png", sea ? 0u : 255u, [](int) { return 0u; });
    return "Maps/Test/EarthScenic";
}

TEST(ScanlineFillTest, FillsBetweenCrossingsAndLeavesHolesOpen) {
    // A 10x10 square with a 4x4 hole, pixel edges on whole units.
    const std::vector<std::vector<PixelPoint>> rings{
        {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
        {{3, 3}, {7, 3}, {7, 7}, {3, 7}},
    };
    std::vector<std::vector<int>> covered(12, std::vector<int>(12, 0));
    ScanlineFill fill;
    fill.Fill(rings, 12, 12, [&covered](int y, int x0, int x1) {
        for (int x = x0; x < x1; ++x)
            ++covered[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
    });
    struct Case {
        int x, y, expected;
    };
    const Case cases[] = {{0, 0, 1}, {9, 9, 1},  {2, 5, 1},  {5, 5, 0},  {3, 3, 0},
                          {7, 7, 1}, {10, 5, 0}, {5, 10, 0}, {11, 11, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(covered[static_cast<std::size_t>(c.y)][static_cast<std::size_t>(c.x)], c.expected)
            << c.x << "," << c.y;
    }
}

TEST(ScanlineFillTest, ClipsToThePictureAndIgnoresFlatRings) {
    const std::vector<std::vector<PixelPoint>> rings{{{-5, -5}, {20, -5}, {20, 20}, {-5, 20}},
                                                     {{1, 1}, {5, 1}}};
    int pixels = 0;
    ScanlineFill fill;
    fill.Fill(rings, 8, 6, [&pixels](int y, int x0, int x1) {
        EXPECT_GE(y, 0);
        EXPECT_LT(y, 6);
        EXPECT_GE(x0, 0);
        EXPECT_LE(x1, 8);
        pixels += x1 - x0;
    });
    EXPECT_EQ(pixels, 48);
}

// The smooth fill's shares of each pixel: whole runs, and the pixels its
// outline crosses with the part of them inside.
struct Shares {
    Shares(int w, int h)
        : width(w), cover(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0) {}
    void Fill(const std::vector<std::vector<PixelPoint>>& rings) {
        ScanlineFill fill;
        const int height = static_cast<int>(cover.size()) / width;
        fill.FillSmooth(
            rings, width, 0, height,
            [this](int y, int x0, int x1) {
                for (int x = x0; x < x1; ++x) At(x, y) += 256;
            },
            [this](int y, int x, std::uint32_t share) {
                EXPECT_GT(share, 0u);
                EXPECT_LT(share, 256u);
                At(x, y) += static_cast<int>(share);
            });
    }
    int& At(int x, int y) {
        return cover[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)];
    }
    [[nodiscard]] double Area() const {
        double sum = 0.0;
        for (const int c : cover) sum += c / 256.0;
        return sum;
    }
    int width;
    std::vector<int> cover;
};

TEST(ScanlineFillTest, SmoothFillsGiveEdgePixelsTheirShareAndKeepTheArea) {
    // Whole-pixel edges: the same pixels as the plain fill, every one whole.
    Shares square(12, 12);
    square.Fill({{{1, 1}, {9, 1}, {9, 9}, {1, 9}}, {{3, 3}, {7, 3}, {7, 7}, {3, 7}}});
    EXPECT_EQ(square.At(1, 1), 256);
    EXPECT_EQ(square.At(8, 8), 256);
    EXPECT_EQ(square.At(5, 5), 0);  // the hole
    EXPECT_EQ(square.At(9, 5), 0);
    EXPECT_DOUBLE_EQ(square.Area(), 64.0 - 16.0);

    // Edges half way across pixels give those pixels half, on all four sides.
    Shares half(8, 8);
    half.Fill({{{1.5f, 1.5f}, {5.5f, 1.5f}, {5.5f, 5.5f}, {1.5f, 5.5f}}});
    EXPECT_EQ(half.At(1, 3), 128);
    EXPECT_EQ(half.At(5, 3), 128);
    EXPECT_EQ(half.At(3, 1), 128);
    EXPECT_EQ(half.At(3, 5), 128);
    EXPECT_EQ(half.At(1, 1), 64);
    EXPECT_EQ(half.At(3, 3), 256);
    EXPECT_NEAR(half.Area(), 16.0, 0.01);

    // A slanted shape keeps its area, and an island smaller than a pixel,
    // which no pixel centre lies in, still shows.
    Shares slanted(20, 20);
    slanted.Fill({{{10.0f, 1.3f}, {18.7f, 10.0f}, {10.0f, 18.7f}, {1.3f, 10.0f}},
                  {{2.2f, 16.2f}, {2.7f, 16.3f}, {2.4f, 16.8f}}});
    const double diamond = 2.0 * 8.7 * 8.7;
    const double island = 0.5 * std::abs(0.5 * 0.5 - 0.1 * 0.2);
    EXPECT_NEAR(slanted.Area(), diamond + island, 0.25);
    EXPECT_GT(slanted.At(2, 16), 0);
}

TEST(PixelCanvasTest, SpansBlendByAlphaAndLinesCoverTheirPixels) {
    PixelCanvas canvas;
    canvas.Reset(16, 8, {0, 0, 0, 255});
    canvas.Span(2, 4, 8, {255, 255, 255, 128});
    const std::uint32_t half = canvas.At(5, 2);
    EXPECT_NEAR(static_cast<int>((half >> 16) & 0xFF), 128, 2);
    EXPECT_EQ(canvas.At(3, 2), 0xFF000000u);
    EXPECT_EQ(canvas.At(8, 2), 0xFF000000u);

    // A horizontal line along the centres of row 5 lights that row fully.
    canvas.Line(1.5f, 5.5f, 12.5f, 5.5f, {255, 0, 0, 255});
    EXPECT_EQ((canvas.At(6, 5) >> 16) & 0xFF, 255u);
    EXPECT_EQ(canvas.At(6, 3), 0xFF000000u);
    // A mix rounds by what it is given, so a pattern of roundings dithers a
    // gradient between two colours a level apart instead of one hard step.
    const std::uint32_t dark = 0xFF646464u;
    const std::uint32_t light = 0xFF656565u;
    EXPECT_EQ(PixelCanvas::Mix(dark, light, 128), dark);
    EXPECT_EQ(PixelCanvas::Mix(dark, light, 128, 127), dark);
    EXPECT_EQ(PixelCanvas::Mix(dark, light, 128, 128), light);
    EXPECT_EQ(PixelCanvas::Mix(0xFFFFFFFFu, 0xFFFFFFFFu, 200, 255), 0xFFFFFFFFu);
    // Pixels outside are ignored, not written past the edges.
    canvas.Line(-20.0f, -3.0f, 40.0f, 30.0f, {0, 255, 0, 255});
    canvas.Blend(-1, 0, {255, 255, 255, 255}, 1.0f);
    EXPECT_EQ(canvas.Pixels().size(), 16u * 8u);
}

TEST(EarthSamplerTest, TheWholeEarthIsPaintedAsItWasColouredOnOneThread) {
    // The committed relief's land and sea, coloured in bands on threads, and
    // its water mask: the sum of every texel once painted one to one, against
    // the sum the colouring gave on one thread from top to bottom.
    platform::Log log;
    log.SetEchoToStderr(false);
    const platform::Resources resources = platform::Resources::Locate();
    EarthSampler earth(resources, log);
    constexpr int kWidth = 2048;
    constexpr int kHeight = 1024;
    PixelCanvas canvas;
    canvas.Reset(kWidth, kHeight, {0, 0, 0, 255});
    const MapView view{-platform::WorldMapKit::kWorldWidth / 2.0f,
                       platform::WorldMapKit::kWorldHeight / 2.0f,
                       platform::WorldMapKit::kWorldWidth, platform::WorldMapKit::kWorldHeight,
                       static_cast<float>(kWidth) / platform::WorldMapKit::kWorldWidth};
    const std::pair<const char*, std::uint64_t> worlds[] = {
        {"Maps/Realistic/EarthScenic", 5036703068882354543ull},
        {"Maps/GlobalWarming/EarthScenic", 2631749502021499580ull}};
    for (const auto& [path, expected] : worlds) {
        earth.Paint(canvas, view, path);
        ASSERT_TRUE(earth.HasWaterMask()) << path;
        std::uint64_t land = 1469598103934665603ull;
        std::uint64_t sea = land;
        const auto mix = [](std::uint64_t& sum, std::uint32_t v) {
            sum = (sum ^ v) * 1099511628211ull;
        };
        // Land a region draws over the grid's sea (an island smaller than
        // the grid) is shaded as the mainland is, by the sea floor rising to
        // it, not one flat colour.
        std::map<std::uint32_t, std::size_t> islandColours;
        std::size_t islandPixels = 0;
        for (int y = 0; y < kHeight; ++y) {
            const std::uint16_t* water = earth.WaterRow(y);
            for (int x = 0; x < kWidth; ++x) {
                mix(land, earth.LandAt(x, y));
                mix(sea, earth.SeaAt(x, y) ^ water[x]);
                if (water[x] == EarthSampler::kAllWater) {
                    ++islandColours[earth.LandAt(x, y)];
                    ++islandPixels;
                }
            }
        }
        EXPECT_EQ(land ^ (sea << 1), expected) << path;
        std::size_t commonest = 0;
        for (const auto& [colour, count] : islandColours) commonest = std::max(commonest, count);
        EXPECT_LT(commonest, islandPixels / 3) << path;
    }
}

// A small earth of open sea, deep in the west and shallow in the east, seen
// so close that a texel spans 256 pixels: the sea's colour changes across
// the texels' midlines without a kink in its slope, which a bilinear blend
// has there and which shows as a faint grid of squares.
TEST(EarthSamplerTest, CloseUpTheSeaFloorsColourBendsSmoothlyAcrossTexels) {
    galewright::testing::TempDir assets;
    // Depths rising in steps from 5,000 m to 500 m across the middle.
    const std::string path = WriteEarth(
        assets.Path(),
        [](int x) {
            const double metres = 5000.0 - 4500.0 * std::clamp(x - 5, 0, 5) / 5.0;
            return platform::ReliefCode::Encode(-metres);
        },
        true);
    platform::Log log;
    log.SetEchoToStderr(false);
    const platform::Resources local(assets.Path());
    EarthSampler earth(local, log);
    constexpr int kPixelsPerTexel = 256;
    constexpr int kWidth = 8 * kPixelsPerTexel;
    PixelCanvas canvas;
    canvas.Reset(kWidth, 4, {0, 0, 0, 255});
    constexpr float kTexelUnits = platform::WorldMapKit::kWorldWidth / 16.0f;
    const MapView view{-4.0f * kTexelUnits, 1.0f, 8.0f * kTexelUnits, 4.0f / kPixelsPerTexel,
                       kPixelsPerTexel / kTexelUnits};
    earth.Paint(canvas, view, path);
    ASSERT_TRUE(earth.HasWaterMask());
    // The blue of a row in blocks of 32 pixels (whole periods of the
    // rounding pattern), their slopes, and how much each slope differs from
    // the one before.
    std::vector<double> blocks;
    for (int x0 = 0; x0 < kWidth; x0 += 32) {
        double sum = 0.0;
        for (int x = x0; x < x0 + 32; ++x) sum += static_cast<double>(canvas.At(x, 2) & 0xFFu);
        blocks.push_back(sum / 32.0);
    }
    double steepest = 0.0;
    double sharpestBend = 0.0;
    for (std::size_t i = 1; i + 1 < blocks.size(); ++i) {
        const double before = blocks[i] - blocks[i - 1];
        const double after = blocks[i + 1] - blocks[i];
        steepest = std::max(steepest, std::abs(after));
        sharpestBend = std::max(sharpestBend, std::abs(after - before));
    }
    // The shallows are lighter, and the colour gets there in a curve.
    EXPECT_GT(blocks.back() - blocks.front(), 20.0);
    EXPECT_LT(sharpestBend, 0.25 * steepest);
    // The land and sea asked for by pixel are the ones painted.
    for (int x = 0; x < kWidth; x += 97) EXPECT_EQ(earth.SeaAt(x, 2), canvas.At(x, 2)) << x;
}

TEST(EarthSamplerTest, TheMapLayersOfAWindowShareOneDecodingOfEachEarth) {
    platform::Log log;
    log.SetEchoToStderr(false);
    const platform::Resources resources = platform::Resources::Locate();
    EarthPictures pictures(resources);
    const std::string path = EarthPictures::TexturePathOf(core::GameScenario::GlobalWarming);
    EXPECT_EQ(path, "Maps/GlobalWarming/EarthScenic");
    EXPECT_EQ(EarthPictures::TexturePathOf(core::GameScenario::RealisticFreeplay),
              "Maps/Realistic/EarthScenic");
    pictures.Preload(path);
    const auto first = pictures.Get(path);
    ASSERT_GT(first->relief.width, 0);
    ASSERT_TRUE(first->data.surface);
    // A later game's layer paints from the same pictures, decoded once.
    EXPECT_EQ(pictures.Get(path).get(), first.get());
    EarthSampler shared(resources, log, &pictures);
    EarthSampler own(resources, log);
    PixelCanvas a;
    PixelCanvas b;
    a.Reset(64, 32, {0, 0, 0, 255});
    b.Reset(64, 32, {0, 0, 0, 255});
    const MapView view{-100.0f, 50.0f, 64.0f, 32.0f, 1.0f};
    shared.Paint(a, view, path);
    own.Paint(b, view, path);
    EXPECT_TRUE(shared.HasWaterMask());
    EXPECT_TRUE(a.Pixels() == b.Pixels());
}

}  // namespace
}  // namespace galewright::view
