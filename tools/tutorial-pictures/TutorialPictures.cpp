// galewright-tutorial-pictures: the two pictures of the how-to-play panel's
// upgrade lesson, taken from the game itself rather than drawn by hand. It
// plays the first seconds of a game offscreen with the software renderer,
// saves the frame (map, storm, HUD and the toolbar with its skill-tree
// button), opens the skill tree from that toolbar, selects a skill and saves
// that frame too, both scaled down. It also prints where the skill-tree
// button, the skill and the purchase button lie in the pictures, which is
// where the panel's prefab puts the finger's three targets.
#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "core/PlayerGameData.h"
#include "core/SceneLoadMessage.h"
#include "hurricane/HurricaneManager.h"
#include "platform/Clock.h"
#include "platform/CommandLine.h"
#include "platform/IDevice.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/input/KeyState.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/UiRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/OrthographicCamera.h"
#include "platform/ui/PrefabLoader.h"
#include "platform/ui/UiRoot.h"
#include "scenes/AppServices.h"
#include "scenes/GamePresentation.h"
#include "scenes/GameScene.h"
#include "scenes/SceneDirector.h"
#include "scenes/SceneLayout.h"
#include "scenes/ScreenHost.h"
#include "view/GameRenderer.h"
#include "view/ProceduralArt.h"

namespace gw = galewright;
using gw::platform::sdl::SdlPtr;

namespace {

// The game is drawn at the reference size and halved: sharp, and small enough
// to ship.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kShrink = 2;
// Frames played before the first picture: long enough for the forecast to
// warn the coast and the event log to report damage.
constexpr int kFrames = 240;
// Off the Bahamas, heading for Florida (world units: x = longitude x 400/360,
// y = latitude x 200/180).
constexpr gw::platform::Vector2 kStormStart{-75.5f * 400.0f / 360.0f, 25.0f * 200.0f / 180.0f};
constexpr gw::platform::Vector2 kStormHeading{-0.4f, 0.05f};
// A grown storm: a hurricane whose forecast cone warns the coast.
constexpr float kStormStrength = 2.6f;
// Points to spend, so that the picture shows an upgrade the player can buy.
constexpr std::int32_t kPoints = 3;
// The skill the finger picks: one of the strength tree's top row, which needs
// nothing before it and costs a single point.
constexpr const char* kSkillShown = "Storm Surge";

// A temporary data folder for the game's save and preferences, gone at the end.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "galewright-pictures-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a folder");
        _path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    [[nodiscard]] const std::filesystem::path& Path() const { return _path; }

  private:
    std::filesystem::path _path;
};

// The first byte of a row of an RGBA surface.
Uint8* Row(const SDL_Surface& surface, int y) {
    return static_cast<Uint8*>(surface.pixels) + static_cast<std::ptrdiff_t>(y) * surface.pitch;
}

// Saves the surface averaged over kShrink x kShrink blocks, so that thin
// lines and text keep their weight instead of breaking up.
void SaveShrunk(SDL_Surface& frame, const std::filesystem::path& file) {
    const int width = frame.w / kShrink;
    const int height = frame.h / kShrink;
    SdlPtr<SDL_Surface> small(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!small) throw std::runtime_error(std::string("cannot make a surface: ") + SDL_GetError());
    for (int y = 0; y < height; ++y) {
        Uint8* out = Row(*small, y);
        for (int x = 0; x < width; ++x) {
            for (int channel = 0; channel < 3; ++channel) {
                int sum = 0;
                for (int dy = 0; dy < kShrink; ++dy) {
                    const Uint8* row = Row(frame, y * kShrink + dy);
                    for (int dx = 0; dx < kShrink; ++dx) {
                        sum += row[(x * kShrink + dx) * 4 + channel];
                    }
                }
                out[x * 4 + channel] = static_cast<Uint8>(sum / (kShrink * kShrink));
            }
            // The pictures are opaque: a frame has no see-through parts.
            out[x * 4 + 3] = 255;
        }
    }
    if (IMG_SavePNG(small.get(), file.c_str()) != 0) {
        throw std::runtime_error("cannot write " + file.string() + ": " + IMG_GetError());
    }
}

// Where a widget's centre lies in a picture of the screen, as fractions of
// the picture from its bottom-left corner.
void PrintTarget(const char* point, const gw::platform::ui::Widget& widget) {
    const auto centre = widget.CanvasRect().Center();
    std::printf("%s %.4f %.4f\n", point, static_cast<double>(centre.x / kWidth),
                static_cast<double>(centre.y / kHeight));
}

// The skill tree's button for a skill, found by the name it shows.
gw::platform::ui::Button* SkillButtonNamed(gw::platform::ui::Widget& screen,
                                           const std::string& name) {
    for (auto* button : screen.FindAllOfType<gw::platform::ui::Button>()) {
        const auto* text = dynamic_cast<gw::platform::ui::Label*>(button->FindByName("Name"));
        if (text != nullptr && text->Text() == name && button->ActiveInHierarchy()) return button;
    }
    return nullptr;
}

int Run(const std::filesystem::path& folder) {
    gw::platform::Log log;
    log.SetEchoToStderr(false);
    const gw::platform::Resources resources = gw::platform::Resources::Locate();
    ScratchFolder data;
    gw::platform::ManualClock clock;
    gw::platform::NullDevice device;
    gw::platform::ui::UiRoot ui;
    gw::platform::ui::PrefabLoader prefabs(resources);
    gw::platform::ui::OrthographicCamera camera;
    gw::scenes::ScreenHost host{ui, prefabs, camera, nullptr};
    gw::core::PlayerGameData::ResetForNewRun();
    // Free play: no quest caps the storm's strength.
    gw::core::PlayerGameData::GameScenario = gw::core::GameScenario::RealisticFreeplay;
    gw::scenes::AppServices app({log,
                                 clock,
                                 device,
                                 resources,
                                 gw::platform::DataFolder(data.Path()),
                                 gw::platform::Random(7),
                                 false,
                                 true,
                                 std::nullopt,
                                 {},
                                 &host});
    app.PlayerDataManager().IncreaseSkillPoints(kPoints);
    gw::scenes::SceneDirector director(app);
    director.LoadSceneAsync(gw::core::kGameSceneName);
    if (!director.ApplyPendingLoad()) throw std::runtime_error("the game scene did not load");
    auto* game = dynamic_cast<gw::scenes::GameScene*>(director.Current());
    if (game == nullptr) throw std::runtime_error("no game scene");

    SdlPtr<SDL_Surface> surface(
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) throw std::runtime_error(std::string("no surface: ") + SDL_GetError());
    SdlPtr<SDL_Renderer> renderer(SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) throw std::runtime_error(std::string("no renderer: ") + SDL_GetError());
    gw::platform::sdl::FontCache fonts(log, resources);
    gw::platform::sdl::TextureCache textures(renderer.get(), log, resources);
    gw::view::ProceduralArt::AddInterfaceSprites(renderer.get(), textures);
    gw::platform::sdl::UiRenderer uiRenderer(renderer.get(), fonts, textures);
    // The turn buttons belong to the window, not the scene; a player sees them.
    const auto turnButtons = prefabs.Instantiate("Prefabs/UI/TurnButtons", ui.Screen());
    gw::scenes::GamePresentation presentation(*game, clock, &camera);
    presentation.Steering().BindWidgets(
        &turnButtons.Bind<gw::platform::ui::Button>("TurnLeft"),
        &turnButtons.Bind<gw::platform::ui::Button>("TurnRight"),
        &turnButtons.Bind<gw::platform::ui::Image>("TurnLeft/Fill"),
        &turnButtons.Bind<gw::platform::ui::Image>("TurnRight/Fill"));
    gw::view::GameRenderer gameRenderer(renderer.get(), resources, log, fonts, presentation,
                                        gw::scenes::SceneLayout::Load(resources).waterZone);
    ui.SetScreenSize({static_cast<float>(kWidth), static_cast<float>(kHeight)});

    game->HurricaneManager().position.Store(kStormStart);
    game->HurricaneManager().velocity.Store(kStormHeading);
    game->HurricaneManager().strength.Store(kStormStrength);
    gw::platform::input::KeyState keys;
    const auto frame = [&] {
        clock.Advance();
        director.Frame();
        presentation.Frame({}, keys);
        ui.Update();
        SDL_SetRenderDrawColor(renderer.get(), 8, 22, 44, 255);
        SDL_RenderClear(renderer.get());
        gameRenderer.Draw({kWidth, kHeight}, static_cast<float>(clock.DeltaTime()));
        uiRenderer.Draw(ui);
        SDL_RenderFlush(renderer.get());
    };
    for (int i = 0; i < kFrames; ++i) frame();

    std::filesystem::create_directories(folder);
    auto* skillsButton =
        dynamic_cast<gw::platform::ui::Button*>(ui.Root().FindByName("SkillTreeButton"));
    if (skillsButton == nullptr) throw std::runtime_error("the toolbar has no skill-tree button");
    PrintTarget("UpgradeButtonPoint", *skillsButton);
    SaveShrunk(*surface, folder / "ScenarioScreen.png");

    // Into the skill tree the way a player goes: the toolbar's button.
    skillsButton->Click();
    frame();
    auto* skill = SkillButtonNamed(ui.Root(), kSkillShown);
    if (skill == nullptr) throw std::runtime_error(std::string("no skill ") + kSkillShown);
    skill->Click();
    frame();
    auto* purchase =
        dynamic_cast<gw::platform::ui::Button*>(ui.Root().FindByName("PurchaseButton"));
    if (purchase == nullptr) throw std::runtime_error("the skill tree has no purchase button");
    PrintTarget("SelectUpgradePoint", *skill);
    PrintTarget("PurchaseUpgradeButtonPoint", *purchase);
    SaveShrunk(*surface, folder / "UpgradeScreen.png");
    gw::core::PlayerGameData::ResetForNewRun();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    gw::platform::CommandLine cli(
        "galewright-tutorial-pictures",
        "Draws the game and its skill tree offscreen and saves them as the how-to-play "
        "panel's pictures.",
        {{"out", gw::platform::CommandLine::Kind::Text, "FOLDER",
          "where to write ScenarioScreen.png and UpgradeScreen.png (default: the assets' "
          "Sprites/Tutorial)"}});
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (auto parsed = cli.Parse(args); !parsed) {
        std::cerr << parsed.Error() << '\n';
        return 2;
    }
    if (cli.Has("help")) {
        std::cout << cli.HelpText();
        return 0;
    }
    try {
        // No window: the software renderer draws into memory.
        if (SDL_Init(0) != 0) throw std::runtime_error(SDL_GetError());
        const std::filesystem::path folder =
            cli.Has("out") ? std::filesystem::path(cli.Text("out"))
                           : gw::platform::Resources::Locate().Root() / "Sprites" / "Tutorial";
        const int result = Run(folder);
        SDL_Quit();
        return result;
    } catch (const std::exception& e) {
        std::cerr << "galewright-tutorial-pictures: " << e.what() << '\n';
        return 1;
    }
}
