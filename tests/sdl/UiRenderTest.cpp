#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PixelProbe.h"

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/UiRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PrefabLoader.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiRoot.h"
#include "testing/TestSupport.h"

namespace galewright::platform::sdl {
namespace {

// A panel on the left, a half-filled image on the right, a big green label
// on the panel, a quarter-filled radial gauge, a bent line, a turned bar, a
// hidden image and a faded one. At 960×540 the
// reference layout is drawn at three quarters of its size.
constexpr const char* kScreen = R"({
  "type": "Rect", "name": "Screen", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
  "children": [
    {"type": "Image", "name": "Panel", "color": "#204060",
     "rect": {"anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5], "size": [400, 0]},
     "children": [
       {"type": "Label", "name": "Title", "text": "<color=#00FF00>HHHH</color>", "fontSize": 120,
        "font": "BebasNeue", "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                      "position": [20, -20], "size": [360, 200]}}]},
    {"type": "Image", "name": "Bar", "color": "#FF0000",
     "fill": {"method": "Horizontal", "origin": "Left", "amount": 0.5},
     "rect": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "position": [-40, 40],
              "size": [400, 100]}},
    {"type": "Image", "name": "Hidden", "color": "white", "active": false,
     "rect": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "size": [200, 200]}},
    {"type": "Image", "name": "Gauge", "color": "#FFFF00",
     "fill": {"method": "Radial", "amount": 0.25},
     "rect": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1], "position": [0, -20],
              "size": [200, 200]}},
    {"type": "Polyline", "name": "Link", "color": "#00FFFF", "thickness": 10,
     "points": [[0, 0], [300, 0], [300, 100]],
     "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "position": [500, 200],
              "size": [0, 0]}},
    {"type": "Image", "name": "Needle", "color": "#FF8000",
     "rect": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "position": [0, 150], "size": [200, 20],
              "rotation": 90}},
    {"type": "Rect", "name": "Faded", "groupAlpha": 0.5,
     "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "size": [100, 100]},
     "children": [{"type": "Image", "name": "Square", "color": "white",
                   "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}}]}
  ]
})";

struct Pixel {
    int r, g, b;
};

// One row of a surface's bytes.
const Uint8* RowOf(const SDL_Surface& surface, int y) {
    return static_cast<const Uint8*>(surface.pixels) +
           static_cast<std::ptrdiff_t>(y) * surface.pitch;
}

// The bytes of a pixel of a 32-bit surface, red first in RGBA32.
const Uint8* PixelOf(const SDL_Surface& surface, int x, int y) {
    return RowOf(surface, y) + static_cast<std::ptrdiff_t>(x) * 4;
}

class UiRenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log.SetEchoToStderr(false);
        surface.reset(
            SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32));
        ASSERT_TRUE(surface) << SDL_GetError();
        renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
        ASSERT_TRUE(renderer) << SDL_GetError();
    }

    // Draws the screen prefab over a black frame.
    void Render() {
        FontCache fonts(log, resources);
        TextureCache textures(renderer.get(), log, resources);
        UiRenderer ui(renderer.get(), fonts, textures);
        ui::UiRoot root;
        root.SetScreenSize({kWidth, kHeight});
        // Made first, but in the dialog layer: it must still cover the panel.
        ui::PrefabLoader::InstantiateText("Dialog", R"({"type": "Image", "name": "Dialog",
            "color": "magenta", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0],
            "pivot": [0, 0], "position": [100, 100], "size": [50, 50]}})",
                                          root.Dialogs());
        ui::PrefabLoader::InstantiateText("Screen", kScreen, root.Screen());
        root.Update();
        SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer.get());
        ui.Draw(root);
        SDL_RenderFlush(renderer.get());
    }

    // The colour at a point given in reference units from the bottom-left.
    Pixel At(float x, float y) const {
        const int px = static_cast<int>(x * kScale);
        const int py = kHeight - 1 - static_cast<int>(y * kScale);
        const Uint8* p = PixelOf(*surface, px, py);
        return {p[0], p[1], p[2]};
    }

    static constexpr int kWidth = 960;
    static constexpr int kHeight = 540;
    static constexpr float kScale = 0.75f;
    Log log;
    Resources resources{galewright::testing::AssetsFolder()};
    SdlPtr<SDL_Surface> surface;
    SdlPtr<SDL_Renderer> renderer;
};

void ExpectColour(Pixel actual, Pixel expected, const char* where) {
    EXPECT_NEAR(actual.r, expected.r, 2) << where;
    EXPECT_NEAR(actual.g, expected.g, 2) << where;
    EXPECT_NEAR(actual.b, expected.b, 2) << where;
}

TEST_F(UiRenderTest, PanelImageFillAndLabelAreDrawnWhereTheLayoutPutsThem) {
    Render();
    ExpectColour(At(10, 10), {0x20, 0x40, 0x60}, "the panel's bottom-left");
    ExpectColour(At(395, 700), {0x20, 0x40, 0x60}, "the panel's top-right");
    ExpectColour(At(410, 360), {0, 0, 0}, "just right of the panel");
    ExpectColour(At(120, 120), {255, 0, 255}, "the dialog over the panel");
    // The bar spans 840..1240 × 40..140; half of it is filled from the left.
    ExpectColour(At(850, 90), {255, 0, 0}, "the filled half of the bar");
    ExpectColour(At(1030, 90), {255, 0, 0}, "just inside the fill");
    ExpectColour(At(1050, 90), {0, 0, 0}, "the empty half of the bar");
    ExpectColour(At(1250, 700), {0, 0, 0}, "where the hidden image would be");
    ExpectColour(At(640, 360), {128, 128, 128}, "the half-faded white square");
    // The gauge spans 540..740 × 500..700; a quarter sweeps clockwise from the top.
    ExpectColour(At(700, 660), {255, 255, 0}, "the gauge's top-right quarter");
    ExpectColour(At(580, 660), {0, 0, 0}, "the gauge's top-left, not reached yet");
    ExpectColour(At(700, 540), {0, 0, 0}, "the gauge's bottom-right, not reached yet");

    // The needle is a 200×20 bar turned upright around (640, 150).
    ExpectColour(At(640, 235), {255, 128, 0}, "the upright needle's top");
    ExpectColour(At(700, 150), {0, 0, 0}, "where the needle lay before it was turned");

    // The link runs right from (500, 200), then up from (800, 200).
    ExpectColour(At(650, 201), {0, 255, 255}, "along the link's first segment");
    ExpectColour(At(650, 215), {0, 0, 0}, "beside the link");
    ExpectColour(At(799, 280), {0, 255, 255}, "along the link's second segment");

    // The label's glyphs are green on the panel, inside the label's box.
    int green = 0;
    for (float y = 520; y < 700; y += 2) {
        for (float x = 20; x < 380; x += 2) {
            const Pixel p = At(x, y);
            if (p.g > 200 && p.r < 60 && p.b < 60) ++green;
        }
    }
    EXPECT_GT(green, 200) << "the title's letters";
    ExpectColour(At(390, 360), {0x20, 0x40, 0x60}, "the panel below and beside the title");
}

// A picture in four quarters, red and green on top, blue and white below, drawn 200×200
// whole and then with only its lower half showing: a texture flipped or
// sampled from the wrong end shows the wrong colours.
TEST_F(UiRenderTest, PicturesAreDrawnUprightAndFillsShowTheMatchingPartOfThem) {
    galewright::testing::TempDir assets;
    std::filesystem::create_directories(assets.Path() / "Sprites");
    constexpr int kSide = 64;
    SdlPtr<SDL_Surface> picture(
        SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32));
    const SDL_Color quadrants[] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const SDL_Color c = quadrants[(y * 2 / kSide) * 2 + x * 2 / kSide];
            static_cast<Uint32*>(picture->pixels)[y * (picture->pitch / 4) + x] =
                SDL_MapRGBA(picture->format, c.r, c.g, c.b, c.a);
        }
    }
    ASSERT_EQ(IMG_SavePNG(picture.get(), (assets.Path() / "Sprites" / "Quads.png").c_str()), 0);
    const Resources local(assets.Path());

    TextureCache textures(renderer.get(), log, local);
    FontCache fonts(log, resources);
    UiRenderer ui(renderer.get(), fonts, textures);
    ui::UiRoot root;
    root.SetScreenSize({kWidth, kHeight});
    ui::PrefabLoader::InstantiateText("Pictures", R"({
      "type": "Rect", "name": "Pictures", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
      "children": [
        {"type": "Image", "name": "Whole", "sprite": "Sprites/Quads",
         "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "position": [100, 100], "size": [200, 200]}},
        {"type": "Image", "name": "Lower", "sprite": "Sprites/Quads",
         "fill": {"method": "Vertical", "origin": "Bottom", "amount": 0.5},
         "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "position": [500, 100], "size": [200, 200]}}
      ]})",
                                      root.Screen());
    SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer.get());
    ui.Draw(root);
    SDL_RenderFlush(renderer.get());

    ExpectColour(At(150, 250), {255, 0, 0}, "whole picture, top-left");
    ExpectColour(At(250, 250), {0, 255, 0}, "whole picture, top-right");
    ExpectColour(At(150, 150), {0, 0, 255}, "whole picture, bottom-left");
    ExpectColour(At(250, 150), {255, 255, 255}, "whole picture, bottom-right");
    ExpectColour(At(550, 150), {0, 0, 255}, "lower half, bottom-left");
    ExpectColour(At(650, 150), {255, 255, 255}, "lower half, bottom-right");
    ExpectColour(At(550, 250), {0, 0, 0}, "lower half: its top is not drawn");
}

}  // namespace
}  // namespace galewright::platform::sdl

namespace galewright::platform::sdl {
namespace {

// A picture many times the window's size, drawn as the menu draws its world
// backdrop: only its visible part is copied (and, from its second frame, a
// copy kept at the shown size), and the frame is the same as copying the
// whole picture.
TEST(UiRenderOversizeTest, APictureLargerThanTheWindowLooksTheSameDrawnInPart) {
    constexpr int kW = 640;
    constexpr int kH = 400;
    const auto surfaceOf = [] {
        return SdlPtr<SDL_Surface>(
            SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32));
    };
    auto drawn = surfaceOf();
    auto expected = surfaceOf();
    SdlPtr<SDL_Renderer> renderer(SDL_CreateSoftwareRenderer(drawn.get()));
    SdlPtr<SDL_Renderer> reference(SDL_CreateSoftwareRenderer(expected.get()));
    ASSERT_TRUE(renderer && reference);
    // A picture of distinct texels: a colour ramp both ways.
    const auto picture = [](SDL_Renderer* r) {
        SdlPtr<SDL_Surface> pixels(
            SDL_CreateRGBSurfaceWithFormat(0, 64, 40, 32, SDL_PIXELFORMAT_RGBA32));
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 64; ++x) {
                auto* p = static_cast<Uint8*>(pixels->pixels) +
                          static_cast<std::ptrdiff_t>(y) * pixels->pitch +
                          static_cast<std::ptrdiff_t>(x) * 4;
                p[0] = static_cast<Uint8>(x * 4);
                p[1] = static_cast<Uint8>(y * 6);
                p[2] = static_cast<Uint8>((x + y) * 2);
                p[3] = 255;
            }
        }
        SdlPtr<SDL_Texture> texture(SDL_CreateTextureFromSurface(r, pixels.get()));
        SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeNearest);
        return texture;
    };

    Log log;
    log.SetEchoToStderr(false);
    const Resources resources(galewright::testing::AssetsFolder());
    FontCache fonts(log, resources);
    TextureCache textures(renderer.get(), log, resources);
    textures.Put("Sprites/Test/Ramp", picture(renderer.get()));
    UiRenderer ui(renderer.get(), fonts, textures);
    ui::UiRoot root;
    root.SetScreenSize({kW, kH});
    auto& image = root.Screen().Emplace<ui::Image>("Backdrop");
    image.sprite = "Sprites/Test/Ramp";
    image.color = {255, 255, 255, 255};
    // 4096 by 2560 reference units, shifted so that an inner part shows.
    image.Transform().sizeDelta = {4096.0f, 2560.0f};
    image.Transform().anchoredPosition = {700.0f, -300.0f};
    root.Update();

    const auto ramp = picture(reference.get());
    const ui::Rect where = root.CanvasToScreen(image.CanvasRect());
    const SDL_FRect whole{where.x, where.y, where.width, where.height};
    SDL_RenderCopyF(reference.get(), ramp.get(), nullptr, &whole);
    SDL_RenderFlush(reference.get());

    for (int frame = 0; frame < 3; ++frame) {
        SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer.get());
        ui.Draw(root);
        SDL_RenderFlush(renderer.get());
        int differing = 0;
        for (int y = 0; y < kH; ++y) {
            const Uint8* a = RowOf(*drawn, y);
            const Uint8* b = RowOf(*expected, y);
            for (int x = 0; x < kW * 4; ++x) {
                if (std::abs(a[x] - b[x]) > 8) ++differing;
            }
        }
        // Texel edges may fall a pixel apart where the part was rounded.
        EXPECT_LT(differing, kW * 4 * 2) << "frame " << frame;
    }
}

}  // namespace
}  // namespace galewright::platform::sdl

namespace galewright::platform::sdl {
namespace {

// Labels and sliders drawn alone on a black canvas by the software
// renderer, to see exactly which pixels their glyphs and knobs cover.
class DrawnAloneTest : public ::testing::Test {
  protected:
    DrawnAloneTest() { log.SetEchoToStderr(false); }

    // A white label whose box's top-left corner is `at` reference units from
    // the screen's top-left.
    ui::Label& AddLabel(const std::string& text, const std::string& font, float size, ui::Vec2 at,
                        ui::Vec2 box) {
        auto& label = root->Screen().Emplace<ui::Label>("Label");
        label.SetFont(font);
        label.SetFontSize(size);
        label.SetColor({255, 255, 255, 255});
        label.SetText(text);
        label.wrap = false;
        label.Transform().anchorMin = {0.0f, 1.0f};
        label.Transform().anchorMax = {0.0f, 1.0f};
        label.Transform().pivot = {0.0f, 1.0f};
        label.Transform().anchoredPosition = {at.x, -at.y};
        label.Transform().sizeDelta = box;
        return label;
    }

    // Draws the screen on black into a new canvas of the given pixel size.
    void Draw(int width, int height, const std::string& pngName = {}) {
        ASSERT_NO_FATAL_FAILURE(testing::OpenCanvas(surface, renderer, width, height));
        root->SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
        root->Update();
        TextureCache textures(renderer.get(), log, resources);
        UiRenderer ui(renderer.get(), fonts, textures);
        SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer.get());
        ui.Draw(*root);
        SDL_RenderFlush(renderer.get());
        if (!pngName.empty()) testing::SaveForALook(renderer.get(), pngName);
    }

    // The ink of each column of the canvas, from its red channel.
    [[nodiscard]] std::vector<double> Columns() const {
        std::vector<double> out(static_cast<std::size_t>(surface->w), 0.0);
        for (int y = 0; y < surface->h; ++y) {
            for (int x = 0; x < surface->w; ++x) {
                out[static_cast<std::size_t>(x)] += PixelOf(*surface, x, y)[0];
            }
        }
        return out;
    }

    Log log;
    Resources resources{galewright::testing::AssetsFolder()};
    FontCache fonts{log, resources};
    std::unique_ptr<ui::UiRoot> root = std::make_unique<ui::UiRoot>();
    SdlPtr<SDL_Surface> surface;
    SdlPtr<SDL_Renderer> renderer;
};

// The runs of well-inked columns (glyphs, or touching glyphs) of a row of
// text, each reaching halfway into the gaps beside it, as [from, to) pairs.
std::vector<std::pair<std::size_t, std::size_t>> GlyphSpans(const std::vector<double>& columns) {
    const double faint = *std::max_element(columns.begin(), columns.end()) / 8.0;
    std::vector<std::size_t> edges{0};
    for (std::size_t x = 1; x < columns.size(); ++x) {
        if ((columns[x] > faint) != (columns[x - 1] > faint)) edges.push_back(x);
    }
    edges.push_back(columns.size());
    // Every other stretch between edges is ink: gap, glyph, gap, glyph, ...
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (std::size_t i = 1; i + 1 < edges.size(); i += 2) {
        spans.emplace_back((edges[i - 1] + edges[i]) / 2,
                           (edges[i + 1] + edges[std::min(i + 2, edges.size() - 1)]) / 2);
    }
    return spans;
}

// A change of colour inside a word, or between words, must not move a
// glyph: the pieces are placed where the pen falls in the whole string, with
// its kerning and each piece's overhang and bearings. The window is a size
// that scales the layout by a fraction and puts the box between pixels, as
// the skill tree's small labels are drawn.
TEST_F(DrawnAloneTest, AWordDrawnInPiecesLooksLikeTheWordDrawnWhole) {
    struct Case {
        const char* whole;
        const char* pieces;
        float size;
    };
    // #FEFEFE is a colour of its own, so the text breaks into pieces there,
    // but draws as white does.
    const Case cases[] = {
        {"Shearing Winds", "Shea<color=#FEFEFE>ring</color> Winds", 13.0f},
        {"Ravenous Eye", "Rave<color=#FEFEFE>nous Ey</color>e", 13.0f},
        {"Wall of Water", "W<color=#FEFEFE>all of W</color>ater", 12.0f},
        {"fjord jetty", "f<color=#FEFEFE>jord j</color>etty", 24.0f},
        {"Tropical Storm", "T<color=#FEFEFE>ropical</color> Storm", 20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pieces);
        const auto columnsOf = [&](const char* text) {
            root = std::make_unique<ui::UiRoot>();
            AddLabel(text, "Inter-Bold", c.size, {20.3f, 10.6f}, {400.0f, 60.0f});
            Draw(1013, 570);
            return Columns();
        };
        const std::vector<double> whole = columnsOf(c.whole);
        const std::vector<double> pieces = columnsOf(c.pieces);
        const auto spans = GlyphSpans(whole);
        ASSERT_GE(spans.size(), 4u) << "a few glyphs apart";
        for (const auto& [from, to] : spans) {
            double inkWhole = 0.0;
            double inkPieces = 0.0;
            double middleWhole = 0.0;
            double middlePieces = 0.0;
            for (std::size_t x = from; x < to; ++x) {
                inkWhole += whole[x];
                inkPieces += pieces[x];
                middleWhole += whole[x] * static_cast<double>(x);
                middlePieces += pieces[x] * static_cast<double>(x);
            }
            ASSERT_GT(inkWhole, 0.0);
            EXPECT_NEAR(inkPieces, inkWhole, inkWhole * 0.15) << "glyphs at column " << from;
            // Put on the pixel nearest to where the pen falls: less than half
            // a pixel from where the whole string has it.
            EXPECT_NEAR(middlePieces / std::max(inkPieces, 1.0), middleWhole / inkWhole, 0.5)
                << "glyphs at column " << from;
        }
    }
}

// Small text keeps the spacing its font was drawn with: each glyph of a
// skill label stands where the same text, drawn sixteen times larger,
// puts it, scaled back. Glyphs snapped to whole pixels while the pen is not
// open and close gaps of a pixel inside words ("Rave nous").
TEST_F(DrawnAloneTest, SmallTextKeepsTheSpacingOfItsFont) {
    constexpr int kTimes = 16;
    constexpr int kLeft = 20;
    for (const char* text : {"Shearing Winds", "Ravenous Eye", "Wall of Water", "Hard Landfall"}) {
        SCOPED_TRACE(text);
        const auto columnsOf = [&](float size) {
            root = std::make_unique<ui::UiRoot>();
            AddLabel(text, "Inter-Bold", size, {static_cast<float>(kLeft), 10.0f},
                     {1240.0f, 220.0f});
            Draw(1280, 720);
            return Columns();
        };
        const std::vector<double> small = columnsOf(10.0f);
        const std::vector<double> large = columnsOf(10.0f * kTimes);
        const auto spans = GlyphSpans(small);
        ASSERT_GE(spans.size(), 4u) << "a few glyphs apart";
        for (const auto& [from, to] : spans) {
            double ink = 0.0;
            double middle = 0.0;
            for (std::size_t x = from; x < to; ++x) {
                ink += small[x];
                middle += small[x] * static_cast<double>(x);
            }
            // The large text's columns, brought back to the small one's
            // pixels (pixel middles to pixel middles) from the box's edge.
            double largeInk = 0.0;
            double largeMiddle = 0.0;
            for (std::size_t x = 0; x < large.size(); ++x) {
                const double at = kLeft + (static_cast<double>(x) + 0.5 - kLeft) / kTimes - 0.5;
                if (at < static_cast<double>(from) - 0.5 || at >= static_cast<double>(to) - 0.5) {
                    continue;
                }
                largeInk += large[x];
                largeMiddle += large[x] * at;
            }
            ASSERT_GT(ink, 0.0);
            ASSERT_GT(largeInk, 0.0);
            // A quarter of a pixel: the small glyphs are the large ones'
            // outlines at a sixteenth, hinted up and down only.
            EXPECT_NEAR(middle / ink, largeMiddle / largeInk, 0.25) << "glyphs at column " << from;
        }
    }
}

// The menu's title, in the tall face at 132 units, is drawn whole and
// inside its box at every window size: all the ink of SDL_ttf's own picture
// of it, with room around it, reaches the screen, so no glyph loses an edge
// to a picture sized too tight or to the box.
TEST_F(DrawnAloneTest, TheTitleIsDrawnWholeInsideItsBoxAtEveryWindowSize) {
    const std::pair<int, int> windows[] = {{800, 450},  {1024, 576}, {1067, 600},
                                           {1280, 720}, {1366, 768}, {1920, 1080}};
    for (const auto& [width, height] : windows) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        root = std::make_unique<ui::UiRoot>();
        ui::Label& title =
            AddLabel("GALEWRIGHT", "BebasNeue", 132.0f, {92.0f, 56.0f}, {760.0f, 140.0f});
        title.verticalAlign = ui::VerticalAlign::Middle;
        ASSERT_NO_FATAL_FAILURE(Draw(width, height, "title-" + std::to_string(width) + ".png"));

        const ui::Rect box = root->CanvasToScreen(title.CanvasRect());
        long drawn = 0;
        long outside = 0;
        for (int y = 0; y < surface->h; ++y) {
            for (int x = 0; x < surface->w; ++x) {
                const Uint8 red = PixelOf(*surface, x, y)[0];
                drawn += red;
                const bool inside =
                    static_cast<float>(x) >= box.x && static_cast<float>(x) < box.x + box.width &&
                    static_cast<float>(y) >= box.y && static_cast<float>(y) < box.y + box.height;
                if (!inside && red > 0) ++outside;
            }
        }
        EXPECT_EQ(outside, 0) << "inked pixels outside the title's box";

        TTF_Font* font =
            fonts.Get("BebasNeue", static_cast<int>(std::lround(132.0f * root->Scale())));
        ASSERT_NE(font, nullptr);
        const SdlPtr<SDL_Surface> own(
            TTF_RenderUTF8_Blended(font, "GALEWRIGHT  ", {255, 255, 255, 255}));
        ASSERT_TRUE(own);
        // Copied onto black by the same renderer, so that its blending
        // rounds the same way.
        SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer.get());
        const SdlPtr<SDL_Texture> picture(SDL_CreateTextureFromSurface(renderer.get(), own.get()));
        ASSERT_TRUE(picture);
        SDL_SetTextureBlendMode(picture.get(), SDL_BLENDMODE_BLEND);
        const SDL_Rect where{0, 0, own->w, own->h};
        SDL_RenderCopy(renderer.get(), picture.get(), nullptr, &where);
        SDL_RenderFlush(renderer.get());
        long ink = 0;
        for (int y = 0; y < surface->h; ++y) {
            for (int x = 0; x < surface->w; ++x) ink += PixelOf(*surface, x, y)[0];
        }
        EXPECT_EQ(drawn, ink) << "the title's ink, drawn white on black";
    }
}

// A slider's knob is as long as the track is thick and stays within the
// track's ends at every value, touching them at the lowest and highest; the
// fill runs from the start to the knob. Drawn at the full layout size and at
// one that puts the track's edges between pixels.
TEST_F(DrawnAloneTest, ASlidersKnobStaysWithinItsTrack) {
    const Pixel track{0, 0, 255};
    const Pixel fill{0, 255, 0};
    const Pixel knob{255, 0, 0};
    const auto is = [](Pixel p, Pixel c) {
        return p.r == c.r && p.g == c.g && p.b == c.b;
    };
    for (const int width : {1280, 1013}) {
        for (const bool vertical : {false, true}) {
            for (const float value : {0.0f, 0.3f, 1.0f}) {
                SCOPED_TRACE(std::to_string(width) + (vertical ? " upright at " : " lying at ") +
                             std::to_string(value));
                root = std::make_unique<ui::UiRoot>();
                auto& slider = root->Screen().Emplace<ui::Slider>("Slider");
                slider.vertical = vertical;
                slider.trackColor = {0, 0, 255, 255};
                slider.fillColor = {0, 255, 0, 255};
                slider.handleColor = {255, 0, 0, 255};
                slider.SetValueWithoutNotify(value);
                slider.Transform().anchoredPosition = {3.3f, -7.7f};
                slider.Transform().sizeDelta =
                    vertical ? ui::Vec2{28.0f, 300.0f} : ui::Vec2{300.0f, 28.0f};
                ASSERT_NO_FATAL_FAILURE(Draw(width, width * 9 / 16));
                // The track covers the pixels nearest to its edges.
                const ui::Rect r = root->CanvasToScreen(slider.CanvasRect());
                const auto left = static_cast<int>(std::lround(r.x));
                const auto right = static_cast<int>(std::lround(r.x + r.width));
                const auto top = static_cast<int>(std::lround(r.y));
                const auto bottom = static_cast<int>(std::lround(r.y + r.height));
                const int length = vertical ? bottom - top : right - left;
                const int thickness = vertical ? right - left : bottom - top;
                // Along the track's middle from its start: the left end, or the bottom.
                const auto at = [&](int along) {
                    const int x = vertical ? (left + right) / 2 : left + along;
                    const int y = vertical ? bottom - 1 - along : (top + bottom) / 2;
                    const Uint8* p = PixelOf(*surface, x, y);
                    return Pixel{p[0], p[1], p[2]};
                };
                int first = -1;
                int last = -1;
                for (int along = -20; along < length + 20; ++along) {
                    const Pixel p = at(along);
                    if (along < 0 || along >= length) {
                        EXPECT_TRUE(is(p, {0, 0, 0})) << "beyond the end, at " << along;
                    } else if (is(p, knob)) {
                        if (first < 0) first = along;
                        last = along;
                    } else {
                        // Filled before the knob, the bare track after it.
                        EXPECT_TRUE(is(p, first < 0 ? fill : track)) << "at " << along;
                    }
                }
                ASSERT_GE(first, 0) << "the knob";
                EXPECT_EQ(last - first + 1, thickness) << "as long as the track is thick";
                EXPECT_NEAR(first, value * static_cast<float>(length - thickness), 1.0f);
            }
        }
    }
}

// A field shows its plate and, on it, its text in the field's colour.
TEST_F(DrawnAloneTest, ATextFieldDrawsItsTextOnItsPlate) {
    auto& field = root->Screen().Emplace<ui::TextField>("Name");
    field.plateColor = {0, 0, 255, 255};
    field.textColor = {255, 0, 0, 255};
    field.fontSize = 40.0f;
    field.Transform().sizeDelta = {400.0f, 60.0f};
    field.SetText("HHHH");
    ASSERT_NO_FATAL_FAILURE(Draw(1280, 720));
    const ui::Rect r = root->CanvasToScreen(field.CanvasRect());
    const Uint8* corner = PixelOf(*surface, static_cast<int>(r.x) + 1, static_cast<int>(r.y) + 1);
    EXPECT_EQ(corner[2], 255) << "the plate";
    int ink = 0;
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
        if (PixelOf(*surface, x, static_cast<int>(r.y + r.height / 2.0f))[0] > 128) ++ink;
    }
    EXPECT_GT(ink, 10) << "the text across the plate's middle";
}

}  // namespace
}  // namespace galewright::platform::sdl
