/*
 * Checks how the SDL layer turns SDL events into the game's input, falls silent without sound, and
 * sizes and opens windows. Input tests hand-build SDL events and pass them through
 * SdlInput::Translate to a recorder or a real UiRoot, so no event queue is involved. The audio and
 * window tests choose SDL drivers through an environment variable or a hint, which has to be set
 * before the object under test is built and is reset at the end. The window size test carries
 * state between its blocks only through a preferences file, reopened in each.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Resources.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlInput.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiRoot.h"
#include "testing/TestSupport.h"

namespace galewright::platform::sdl {
namespace {

using input::Key;
using input::PointerPhase;

// Keeps a copy of each event it receives, in order of arrival within its kind. The handlers all
// return false, so a true result from Translate below can't be the listener's own answer.
struct Recorder : input::IInputListener {
    bool OnPointer(const input::PointerEvent& e) override {
        pointers.push_back(e);
        return false;
    }
    bool OnWheel(const input::WheelEvent& e) override {
        wheels.push_back(e);
        return false;
    }
    bool OnKey(const input::KeyEvent& e) override {
        keys.push_back(e);
        return false;
    }
    std::vector<input::PointerEvent> pointers;
    std::vector<input::WheelEvent> wheels;
    std::vector<input::KeyEvent> keys;
};

TEST(SdlInputTest, SdlEventsBecomeTheGamesPointerWheelAndKeyEvents) {
    SdlInput input(nullptr);
    Recorder out;
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 30;
    e.button.y = 40;
    EXPECT_TRUE(input.Translate(e, out));
    e.button.which = SDL_TOUCH_MOUSEID;  // the copy SDL makes of a touch
    EXPECT_FALSE(input.Translate(e, out));
    // SDL_Event is a union: the wheel fields share storage with the button fields set above, so
    // the event is started afresh before its type changes.
    e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = 2.0f;
    // Flipped means SDL reports the scroll with its sign reversed, so Translate has to negate it:
    // 2.0 goes in and -2.0 is expected below.
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    e.wheel.mouseX = 5;
    input.Translate(e, out);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    input.Translate(e, out);
    // Key down and key up both use the event's key member, so only the type and the key symbol
    // need changing here.
    e.type = SDL_KEYUP;
    e.key.keysym.sym = SDLK_q;
    input.Translate(e, out);

    // One pointer event, not two: the touch copy was refused and never reached the listener.
    ASSERT_EQ(out.pointers.size(), 1u);
    EXPECT_EQ(out.pointers[0].phase, PointerPhase::Down);
    // SDL numbers the right button 3, while the game's events number it 1.
    EXPECT_EQ(out.pointers[0].button, 1);
    EXPECT_FLOAT_EQ(out.pointers[0].y, 40.0f);
    EXPECT_FALSE(out.pointers[0].touch);
    ASSERT_EQ(out.wheels.size(), 1u);
    EXPECT_FLOAT_EQ(out.wheels[0].delta, -2.0f);
    ASSERT_EQ(out.keys.size(), 2u);
    EXPECT_EQ(out.keys[0].key, Key::Escape);
    EXPECT_TRUE(out.keys[0].down);
    // Q has no key of its own in the game's events here, but it is still delivered, as Other,
    // rather than dropped.
    EXPECT_EQ(out.keys[1].key, Key::Other);
    EXPECT_FALSE(out.keys[1].down);
}

TEST(SdlInputTest, TypedTextReachesTheFocusedField) {
    SdlInput input(nullptr);
    ui::UiRoot root;
    auto& field = root.Screen().Emplace<ui::TextField>("Name");
    root.Focus(&field);
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The text is Z and an e with an acute accent, three bytes of UTF-8 for two characters, so a
    // field that mangled multi-byte input would fail the comparison below.
    SDL_strlcpy(e.text.text, "Z\xC3\xA9", sizeof(e.text.text));
    EXPECT_TRUE(input.Translate(e, root));
    e = {};
    e.type = SDL_KEYDOWN;
    // Home arrives as a key event, not as text: it has to move the caret to 0 and leave the typed
    // text alone.
    e.key.keysym.sym = SDLK_HOME;
    input.Translate(e, root);
    EXPECT_EQ(field.Text(), "Z\xC3\xA9");
    EXPECT_EQ(field.Caret(), 0U);
}

TEST(SdlAudioTest, WithoutASoundDeviceTheGameLogsOnceAndPlaysSilently) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Log log;
    testing::LogCapture capture(log);
    Resources resources(testing::AssetsFolder());
    {
        // Built while the environment names a driver SDL doesn't have, so opening sound fails
        // here. The inner scope destroys the object before the variable is cleared, and anything
        // its destructor logs is counted too.
        SdlAudio audio(log, resources);
        EXPECT_FALSE(audio.Available());
        audio.PlayEffect("Sounds/Click", 1.0f);
        audio.PlayMusic("Sounds/Theme", 0.5f);
        audio.StopMusic();
    }
    ::unsetenv("SDL_AUDIODRIVER");
    // The single line covers construction and the three calls together, so playing without a
    // device must not log again.
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].first, LogSeverity::Warning);
    EXPECT_TRUE(capture.Contains("playing silently"));
}

TEST(SdlAppTest, TheWindowFitsTheDisplayOrOpensAtTheRememberedSizeWhileThatFits) {
    struct Case {
        const char* what;
        SDL_Rect usable;
        std::optional<SDL_Point> remembered;
        SDL_Point expected;
    };
    // The first row leaves 16 pixels of width for the frame: 1024 - 16 = 1008, and 1008 * 9 / 16 =
    // 567 keeps the 16:9 shape. The large screen shows that the window is never enlarged past the
    // 1280x720 asked for, and 900x700 that a remembered size which fits keeps its own shape.
    const Case cases[] = {
        {"a 1024x768 screen with a panel", {0, 0, 1024, 740}, std::nullopt, {1008, 567}},
        {"a tall, narrow screen", {0, 0, 800, 1280}, std::nullopt, {784, 441}},
        {"a large screen", {0, 24, 1920, 1056}, std::nullopt, {1280, 720}},
        {"the player's size", {0, 24, 1920, 1056}, SDL_Point{900, 700}, {900, 700}},
        {"the player's size, now too large", {0, 0, 1024, 740}, SDL_Point{1600, 900}, {1008, 567}},
    };
    for (const auto& c : cases) {
        const SDL_Point size = SdlApp::FitWindow({1280, 720}, c.remembered, c.usable);
        EXPECT_EQ(size.x, c.expected.x) << c.what;
        EXPECT_EQ(size.y, c.expected.y) << c.what;
        // Checked apart from the exact sizes, so that a change to the frame allowance also has to
        // keep these expectations within the usable area.
        EXPECT_LE(size.x + SdlApp::kFrameAllowance.x, c.usable.w) << c.what;
        EXPECT_LE(size.y + SdlApp::kFrameAllowance.y, c.usable.h) << c.what;
    }
}

TEST(SdlAppTest, AWindowWhereNothingShowsIsRefusedUnlessAskedFor) {
    // What SDL picks without a display, and what the tests pick (over
    // whatever SDL_VIDEODRIVER says).
    for (const char* driver : {"offscreen", "dummy"}) {
        // Override priority makes the hint win over an SDL_VIDEODRIVER set in the environment,
        // which a hint of normal priority would not.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
        try {
            // The constructor is expected to throw, so the failure after it is reached only if a
            // window did open.
            SdlApp app("Galewright", 1280, 720, SdlApp::Output::Window);
            ADD_FAILURE() << "a window opened on the " << driver << " driver";
        } catch (const NoDisplayError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("needs a display"), std::string::npos) << message;
            // The message has to name the driver, so that a player can tell which one SDL ended up
            // with.
            EXPECT_NE(message.find(driver), std::string::npos) << message;
        }
        // Asked for, the window opens there all the same; offscreen needs no display.
        {
            SdlApp app("Galewright", 1280, 720, SdlApp::Output::WindowWithoutDisplay);
            EXPECT_NE(app.Window(), nullptr) << driver;
        }
        SdlApp offscreen("Galewright", 320, 180, SdlApp::Output::Offscreen);
        EXPECT_EQ(offscreen.OutputSize().x, 320) << driver;
    }
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

TEST(SdlAppTest, AWindowOnA1024x768DisplayFitsAndTheNextOneOpensAtThePlayersSize) {
    // SDL's display-less video driver has one 1024x768 display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    testing::TempDir dir;
    Log log;
    testing::LogCapture capture(log);
    const auto file = dir.Path() / "preferences.json";
    // Asks SDL for the window's size instead of the app, so the tests see what was really opened.
    const auto windowSize = [](const SdlApp& app) {
        SDL_Point size{0, 0};
        SDL_GetWindowSize(app.Window(), &size.x, &size.y);
        return size;
    };
    {
        Preferences preferences(file, log);
        SdlApp app("Galewright", 1280, 720, SdlApp::Output::WindowWithoutDisplay, &preferences);
        const SDL_Point opened = windowSize(app);
        EXPECT_LE(opened.x + SdlApp::kFrameAllowance.x, 1024);
        EXPECT_LE(opened.y + SdlApp::kFrameAllowance.y, 768);
        // The tolerance allows for sizes in whole pixels, which can't always give exactly 16:9.
        EXPECT_NEAR(static_cast<double>(opened.x) / opened.y, 16.0 / 9.0, 0.01);
        SDL_SetWindowSize(app.Window(), 800, 500);  // the player's own size
        app.RememberWindowSize();
    }
    {
        // A new Preferences on the same file: the 800x500 can only come from what the first block
        // saved to disk.
        Preferences preferences(file, log);
        EXPECT_FLOAT_EQ(preferences.GetFloat(SdlApp::kWindowWidthKey, 0.0f), 800.0f);
        SdlApp app("Galewright", 1280, 720, SdlApp::Output::WindowWithoutDisplay, &preferences);
        EXPECT_EQ(windowSize(app).x, 800);
        EXPECT_EQ(windowSize(app).y, 500);
        // Remembered on a larger screen: too large for this one.
        preferences.SetFloats(
            {{SdlApp::kWindowWidthKey, 1900.0f}, {SdlApp::kWindowHeightKey, 1000.0f}});
    }
    {
        Preferences preferences(file, log);
        SdlApp app("Galewright", 1280, 720, SdlApp::Output::WindowWithoutDisplay, &preferences);
        EXPECT_LE(windowSize(app).x + SdlApp::kFrameAllowance.x, 1024);
    }
    {
        // Offscreen pictures keep the size asked for, whatever the display.
        // (One app at a time: each ends SDL when it goes.)
        Preferences preferences(file, log);
        SdlApp offscreen("Galewright", 1280, 720, SdlApp::Output::Offscreen, &preferences);
        EXPECT_EQ(offscreen.OutputSize().x, 1280);
        EXPECT_EQ(offscreen.OutputSize().y, 720);
    }
    // Covers all four runs: neither the first start, without a saved size, nor the size that is
    // too large may log anything.
    EXPECT_TRUE(capture.Lines().empty());
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

}  // namespace
}  // namespace galewright::platform::sdl
