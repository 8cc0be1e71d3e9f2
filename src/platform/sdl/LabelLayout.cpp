#include "platform/sdl/LabelLayout.h"

#include <algorithm>
#include <cmath>

namespace galewright::platform::sdl {

namespace {

using ui::TextRun;

struct Line {
    std::vector<PlacedPiece> pieces;
    std::vector<int> ascents;
    float height = 0.0f;
    int ascent = 0;
    // Right edge of the last piece that is not a space.
    float inkWidth = 0.0f;
};

// Splits text into words and runs of spaces, which wrap differently.
std::vector<std::string> Tokens(const std::string& text) {
    std::vector<std::string> out;
    for (char c : text) {
        const bool space = c == ' ';
        if (out.empty() || (out.back().front() == ' ') != space) out.emplace_back();
        out.back().push_back(c);
    }
    return out;
}

}  // namespace

std::vector<PlacedPiece> LabelLayout::Layout(const ui::Label& label, float scale, float boxWidth,
                                             float boxHeight, FontCache& fonts) {
    TTF_Font* baseFont =
        fonts.Get(label.Font(), static_cast<int>(std::lround(label.FontSize() * scale)));
    std::vector<Line> lines(1);
    float x = 0.0f;
    const auto newLine = [&] {
        lines.emplace_back();
        x = 0.0f;
    };
    const auto place = [&](PlacedPiece piece, int ascent, float lineHeight, bool space) {
        Line& line = lines.back();
        piece.x = x;
        x += piece.width;
        line.height = std::max(line.height, lineHeight);
        line.ascent = std::max(line.ascent, ascent);
        if (!space) line.inkWidth = x;
        line.ascents.push_back(ascent);
        line.pieces.push_back(std::move(piece));
    };

    for (const TextRun& run : label.Runs()) {
        if (run.kind == TextRun::Kind::LineBreak) {
            newLine();
            continue;
        }
        const float indent =
            run.indent.percent ? run.indent.Resolve(boxWidth) : run.indent.value * scale;
        TTF_Font* font = fonts.Get(label.Font(), static_cast<int>(std::lround(run.size * scale)));
        if (!font) continue;
        const int ascent = TTF_FontAscent(font);
        const auto lineHeight = static_cast<float>(TTF_FontLineSkip(font));
        if (run.kind == TextRun::Kind::Sprite) {
            x = std::max(x, indent);
            const auto side = static_cast<float>(ascent);
            if (label.wrap && x + side > boxWidth && !lines.back().pieces.empty()) {
                newLine();
                x = indent;
            }
            place({nullptr, run.text, 0.0f, 0.0f, side, side, run.color}, ascent, lineHeight,
                  false);
            continue;
        }
        for (std::string& token : Tokens(run.text)) {
            const bool space = token.front() == ' ';
            x = std::max(x, indent);
            int w = 0;
            int h = 0;
            TTF_SizeUTF8(font, token.c_str(), &w, &h);
            if (label.wrap && !space && x + static_cast<float>(w) > boxWidth &&
                lines.back().inkWidth > 0.0f) {
                newLine();
                x = indent;
            }
            // Spaces that a wrap put at the start of a line are not drawn.
            if (space && lines.back().inkWidth <= 0.0f && lines.size() > 1 &&
                lines.back().pieces.empty()) {
                continue;
            }
            place({font, std::move(token), 0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h),
                   run.color},
                  ascent, lineHeight, space);
        }
    }

    const float emptyHeight = baseFont ? static_cast<float>(TTF_FontLineSkip(baseFont)) : 0.0f;
    float total = 0.0f;
    for (auto& line : lines) {
        if (line.height <= 0.0f) line.height = emptyHeight;
        total += line.height;
    }
    float top = 0.0f;
    if (label.verticalAlign == ui::VerticalAlign::Middle) top = (boxHeight - total) / 2.0f;
    if (label.verticalAlign == ui::VerticalAlign::Bottom) top = boxHeight - total;

    std::vector<PlacedPiece> out;
    for (auto& line : lines) {
        float shift = 0.0f;
        if (label.horizontalAlign == ui::HorizontalAlign::Center) {
            shift = (boxWidth - line.inkWidth) / 2.0f;
        } else if (label.horizontalAlign == ui::HorizontalAlign::Right) {
            shift = boxWidth - line.inkWidth;
        }
        for (std::size_t i = 0; i < line.pieces.size(); ++i) {
            PlacedPiece& piece = line.pieces[i];
            piece.x += shift;
            // Every piece sits on the line's baseline.
            piece.y = top + static_cast<float>(line.ascent - line.ascents[i]);
            out.push_back(std::move(piece));
        }
        top += line.height;
    }
    return out;
}

}  // namespace galewright::platform::sdl
