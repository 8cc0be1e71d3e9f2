// SDL's controller and Tab events as the game's input: the buttons by their
// place on the pad, the left stick as four buttons that hold with a margin,
// Shift+Tab, and an unplugged pad that lets go of what it held even when its
// releases never came.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/InputRouter.h"
#include "platform/input/KeyState.h"
#include "platform/sdl/SdlInput.h"

namespace galewright::platform::sdl {
namespace {

using input::Key;
using input::PadButton;

// Sets both the event type and the state field, as SDL does for a real press or release, so the
// two agree whichever one is read. The pad number is the joystick instance id.
SDL_Event PadButtonEvent(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(button);
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// The value spans the full signed 16-bit range, -32768 to 32767, with 0 at rest. One event carries
// one axis, so a diagonal takes two.
SDL_Event StickEvent(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

// Sends hand-made SDL events along the input path: the translator turns them into game input, the
// router passes that on, and keys records what is held. The tests read keys only. Each test gets a
// new fixture, so nothing held in one carries over into the next.
class SdlPadInputTest : public ::testing::Test {
  protected:
    SdlPadInputTest() { router.Add(keys); }
    // Drops the translator's answer on whether it took the event; tests that need the answer call
    // Translate themselves.
    void Send(const SDL_Event& e) { translator.Translate(e, router); }

    SdlInput translator{nullptr};
    input::KeyState keys;
    input::InputRouter router;
};

TEST_F(SdlPadInputTest, ButtonsArriveByTheirPlaceOnThePadAndEachPadHoldsItsOwn) {
    const std::pair<SDL_GameControllerButton, PadButton> table[] = {
        {SDL_CONTROLLER_BUTTON_A, PadButton::A},
        {SDL_CONTROLLER_BUTTON_B, PadButton::B},
        {SDL_CONTROLLER_BUTTON_Y, PadButton::Y},
        {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DPadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DPadLeft},
    };
    // The frame is not ended between rows, so earlier presses still count as this frame's. Each
    // row asks about its own button, so they cannot stand in for it.
    for (const auto& [sdl, game] : table) {
        Send(PadButtonEvent(1, sdl, true));
        EXPECT_TRUE(keys.Held(game)) << static_cast<int>(game);
        EXPECT_TRUE(keys.PressedThisFrame(game));
        Send(PadButtonEvent(1, sdl, false));
        EXPECT_FALSE(keys.Held(game));
    }
    // The guide button is the system's, not the game's.
    EXPECT_FALSE(
        translator.Translate(PadButtonEvent(1, SDL_CONTROLLER_BUTTON_GUIDE, true), router));
    // Two pads hold the same button; it is held until both let go.
    Send(PadButtonEvent(1, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true));
    Send(PadButtonEvent(2, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true));
    // The holders go from pads 1 and 2 to pad 2 alone, so the button stays down here and comes up
    // with the second release.
    Send(PadButtonEvent(1, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false));
    EXPECT_TRUE(keys.Held(PadButton::LeftShoulder));
    Send(PadButtonEvent(2, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false));
    EXPECT_FALSE(keys.Held(PadButton::LeftShoulder));
    // B is the back key, as Escape is.
    keys.EndFrame();
    // The table above already pressed B, so the frame was ended first; otherwise that older press
    // could satisfy the check.
    Send(PadButtonEvent(1, SDL_CONTROLLER_BUTTON_B, true));
    EXPECT_TRUE(keys.BackPressedThisFrame());
}

TEST_F(SdlPadInputTest, TheStickHoldsItsSideWellOverAndLetsGoOnlyBelowTheMargin) {
    // One stick event and the whole state expected after it. All four sides are listed, so a press
    // on the wrong side or one left over from the other axis is noticed.
    struct Step {
        SDL_GameControllerAxis axis;
        Sint16 value;
        bool left, right, up, down;
    };
    // The steps build on each other and nothing is reset between them. Left is held at -20000,
    // still held at -12000 and released at -9000. The jump from 32767 to -32768 must drop one side
    // and take the other in a single event, and -32768 has no positive counterpart in 16 bits.
    // Left then stays true to the end, because no later row moves that axis.
    const Step steps[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, -8000, false, false, false, false},
        {SDL_CONTROLLER_AXIS_LEFTX, -20000, true, false, false, false},
        {SDL_CONTROLLER_AXIS_LEFTX, -12000, true, false, false, false},  // within the margin
        {SDL_CONTROLLER_AXIS_LEFTX, -9000, false, false, false, false},
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, false, true, false, false},
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, true, false, false, false},
        // SDL's y grows downwards.
        {SDL_CONTROLLER_AXIS_LEFTY, -30000, true, false, true, false},
        {SDL_CONTROLLER_AXIS_LEFTY, 30000, true, false, false, true},
        // The right stick and the triggers are not the game's.
        {SDL_CONTROLLER_AXIS_RIGHTX, 30000, true, false, false, true},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000, true, false, false, true},
    };
    for (const Step& step : steps) {
        Send(StickEvent(4, step.axis, step.value));
        EXPECT_EQ(keys.Held(PadButton::StickLeft), step.left) << step.value;
        EXPECT_EQ(keys.Held(PadButton::StickRight), step.right) << step.value;
        EXPECT_EQ(keys.Held(PadButton::StickUp), step.up) << step.value;
        EXPECT_EQ(keys.Held(PadButton::StickDown), step.down) << step.value;
    }
}

TEST_F(SdlPadInputTest, AnUnpluggedPadLetsGoOfEverythingItHeldAndOnlyThat) {
    Send(PadButtonEvent(7, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true));
    Send(StickEvent(7, SDL_CONTROLLER_AXIS_LEFTX, -30000));
    // A second pad holds a button of its own, to show that removing pad 7 leaves it alone.
    Send(PadButtonEvent(8, SDL_CONTROLLER_BUTTON_A, true));
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // In a removal event this is the instance id, the same number the button and stick events
    // carry, so it finds what pad 7 was holding.
    removed.cdevice.which = 7;
    EXPECT_TRUE(translator.Translate(removed, router));
    EXPECT_FALSE(keys.Held(PadButton::RightShoulder));
    EXPECT_FALSE(keys.Held(PadButton::StickLeft));
    EXPECT_TRUE(keys.Held(PadButton::A));
    // Plugged in again, the stick starts from the middle.
    Send(StickEvent(7, SDL_CONTROLLER_AXIS_LEFTX, -30000));
    // Had the translator still remembered pad 7's stick as pushed left, the same value would look
    // like no change, and no new press would be sent.
    EXPECT_TRUE(keys.Held(PadButton::StickLeft));
}

TEST_F(SdlPadInputTest, TabCarriesShift) {
    // Takes the translator's key events directly, without the router, because the shift flag is
    // part of the event itself. It keeps copies in order of arrival.
    struct Recorder : input::IInputListener {
        bool OnKey(const input::KeyEvent& e) override {
            seen.push_back(e);
            return false;
        }
        std::vector<input::KeyEvent> seen;
    } recorder;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_TAB;
    translator.Translate(e, recorder);
    // The same event is sent again with only the modifier changed, so any difference between the
    // two records comes from Shift. The first was sent with no modifier, as the event starts out
    // zeroed.
    e.key.keysym.mod = KMOD_LSHIFT;
    translator.Translate(e, recorder);
    // Fatal, because the checks below index both entries.
    ASSERT_EQ(recorder.seen.size(), 2U);
    EXPECT_EQ(recorder.seen[0].key, Key::Tab);
    EXPECT_FALSE(recorder.seen[0].shift);
    EXPECT_TRUE(recorder.seen[1].shift);
}

}  // namespace
}  // namespace galewright::platform::sdl
