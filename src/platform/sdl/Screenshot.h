#pragma once

#include <SDL.h>

#include <filesystem>

#include "platform/Result.h"

namespace galewright::platform::sdl {

// Saves what the renderer has drawn so far as a PNG file.
Result<void> SaveScreenshot(SDL_Renderer* renderer, const std::filesystem::path& file);

}  // namespace galewright::platform::sdl
