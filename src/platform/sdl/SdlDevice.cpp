/*
 * Hands the screen-sleep and text-input requests straight to SDL, whose settings for them are
 * global.
 */
#include "platform/sdl/SdlDevice.h"

#include <SDL.h>

namespace galewright::platform::sdl {

void SdlDevice::DisableScreenSleep() {
    SDL_DisableScreenSaver();
}

void SdlDevice::StartTextInput() {
    SDL_StartTextInput();
}

void SdlDevice::StopTextInput() {
    SDL_StopTextInput();
}

}  // namespace galewright::platform::sdl
