#pragma once

#include <SDL.h>

namespace galewright::app {

// Draws a storm as a rotating spiral with an eye: an ocean backdrop and the
// storm's cloud bands, turned by the simulated time. Opacity dims the picture
// while the game is paused.
void DrawStormSketch(SDL_Renderer* renderer, SDL_Point size, double simulatedSeconds,
                     float opacity);

}  // namespace galewright::app
