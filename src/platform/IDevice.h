#pragma once

namespace galewright::platform {

// What the game asks of the device beyond drawing: keeping the screen on and
// quitting, the on-screen keyboard. The window layer implements it; headless runs use NullDevice.
class IDevice {
  public:
    virtual ~IDevice() = default;
    // Keeps the screen from sleeping for as long as the app runs.
    virtual void DisableScreenSleep() = 0;
    // Asks the app to end after the current frame.
    virtual void Quit() = 0;
    // Starts delivering typed text (and shows a touch keyboard) while a text
    // field has focus.
    virtual void StartTextInput() {}
    // Stops delivering typed text once no field wants it.
    virtual void StopTextInput() {}
};

// A device that does nothing: for tests and the headless runner.
class NullDevice final : public IDevice {
  public:
    void DisableScreenSleep() override { screenSleepDisabled = true; }
    void Quit() override { quitRequested = true; }
    void StartTextInput() override { textInput = true; }
    void StopTextInput() override { textInput = false; }

    bool screenSleepDisabled = false;
    bool quitRequested = false;
    bool textInput = false;
};

}  // namespace galewright::platform
