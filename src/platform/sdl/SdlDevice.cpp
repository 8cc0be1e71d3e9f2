#include "platform/sdl/SdlDevice.h"

#include <SDL.h>

namespace galewright::platform::sdl {

void SdlDevice::DisableScreenSleep() {
    SDL_DisableScreenSaver();
}

}  // namespace galewright::platform::sdl
