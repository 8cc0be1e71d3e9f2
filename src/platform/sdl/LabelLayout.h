#pragma once

#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "platform/sdl/FontCache.h"
#include "platform/ui/Label.h"

namespace galewright::platform::sdl {

// A word, a space or an inline sprite of a label, placed in pixels from the
// label's top-left corner.
struct PlacedPiece {
    TTF_Font* font = nullptr;  // null for a sprite
    std::string text;          // the text, or the sprite's name
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    ui::Color color;
};

// Breaks a label's runs into lines: wrapping at spaces to the label's width,
// starting lines at the indent in force, aligning each line and the block.
class LabelLayout {
  public:
    // Lays out a label drawn at a scale (pixels per reference unit) in a box
    // of the given pixel size.
    static std::vector<PlacedPiece> Layout(const ui::Label& label, float scale, float boxWidth,
                                           float boxHeight, FontCache& fonts);
};

}  // namespace galewright::platform::sdl
