#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlInput.h"
#include "testing/TestSupport.h"

namespace galewright::platform::sdl {
namespace {

using input::Key;
using input::PointerPhase;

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
    e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = 2.0f;
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    e.wheel.mouseX = 5;
    input.Translate(e, out);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    input.Translate(e, out);
    e.type = SDL_KEYUP;
    e.key.keysym.sym = SDLK_q;
    input.Translate(e, out);

    ASSERT_EQ(out.pointers.size(), 1u);
    EXPECT_EQ(out.pointers[0].phase, PointerPhase::Down);
    EXPECT_EQ(out.pointers[0].button, 1);
    EXPECT_FLOAT_EQ(out.pointers[0].y, 40.0f);
    EXPECT_FALSE(out.pointers[0].touch);
    ASSERT_EQ(out.wheels.size(), 1u);
    EXPECT_FLOAT_EQ(out.wheels[0].delta, -2.0f);
    ASSERT_EQ(out.keys.size(), 2u);
    EXPECT_EQ(out.keys[0].key, Key::Escape);
    EXPECT_TRUE(out.keys[0].down);
    EXPECT_EQ(out.keys[1].key, Key::Other);
    EXPECT_FALSE(out.keys[1].down);
}

TEST(SdlAudioTest, WithoutASoundDeviceTheGameLogsOnceAndPlaysSilently) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Log log;
    testing::LogCapture capture(log);
    Resources resources(testing::AssetsFolder());
    {
        SdlAudio audio(log, resources);
        EXPECT_FALSE(audio.Available());
        audio.PlayEffect("Sounds/Click", 1.0f);
        audio.PlayMusic("Sounds/Theme", 0.5f);
        audio.StopMusic();
    }
    ::unsetenv("SDL_AUDIODRIVER");
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].first, LogSeverity::Warning);
    EXPECT_TRUE(capture.Contains("playing silently"));
}

}  // namespace
}  // namespace galewright::platform::sdl
