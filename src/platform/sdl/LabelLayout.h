#pragma once

#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "platform/sdl/FontCache.h"
#include "platform/ui/Label.h"

namespace galewright::platform::sdl {

// A stretch of one line of a label in one font and colour, or an inline
// sprite, placed in whole pixels from the label's top-left corner. The box
// of a stretch is the picture SDL_ttf renders for its text, overhangs and
// bearings included, put where its pen falls on the line.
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
// Text of one font is shaped as one string along a line, so kerning and
// advances across a change of colour are the font's own, and every piece
// lands on a whole pixel.
class LabelLayout {
  public:
    // Lays out a label drawn at a scale (pixels per reference unit) in a box
    // of the given pixel size.
    static std::vector<PlacedPiece> Layout(const ui::Label& label, float scale, float boxWidth,
                                           float boxHeight, FontCache& fonts);
};

}  // namespace galewright::platform::sdl
