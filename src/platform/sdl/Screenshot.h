#pragma once

#include <SDL.h>

#include <filesystem>
#include <optional>
#include <string>

namespace galewright::platform::sdl {

// Saves what the renderer has drawn so far as a PNG file. Returns an error
// text on failure.
std::optional<std::string> SaveScreenshot(SDL_Renderer* renderer,
                                          const std::filesystem::path& file);

}  // namespace galewright::platform::sdl
