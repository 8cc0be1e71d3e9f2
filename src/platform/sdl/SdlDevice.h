#pragma once

#include "platform/IDevice.h"

namespace galewright::platform::sdl {

// The device services of an SDL window.
class SdlDevice final : public IDevice {
  public:
    void DisableScreenSleep() override;
    void Quit() override { _quit = true; }
    void StartTextInput() override;
    void StopTextInput() override;
    // True once the game asked to end.
    [[nodiscard]] bool QuitRequested() const { return _quit; }

  private:
    bool _quit = false;
};

}  // namespace galewright::platform::sdl
