#include "platform/sdl/LabelLayout.h"

#include <algorithm>
#include <cmath>

namespace galewright::platform::sdl {

namespace {

using ui::TextRun;

// Text of one font that runs on along a line without a sprite or an indent
// between: SDL_ttf shapes it as one string, so its pieces are placed where
// the pen falls in that string.
struct Chain {
    TTF_Font* font = nullptr;
    float start = 0.0f;
    std::string text;
    // The pen's travel over the text so far, word by word: near enough to
    // wrap by; the pieces' places are measured on the whole string.
    float advance = 0.0f;
};

// A piece while its line is being filled: for text, where its chain starts
// and the chain's text before it.
struct Pending {
    PlacedPiece piece;
    float chainStart = 0.0f;
    std::string before;
    int ascent = 0;
};

struct Line {
    std::vector<Pending> pieces;
    int height = 0;
    int ascent = 0;
    // Whether anything but spaces is on the line yet.
    bool inked = false;
    bool wrapped = false;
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

// The first character of UTF-8 text, with its continuation bytes.
std::string FirstCharacter(const std::string& text) {
    std::size_t n = 1;
    while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0u) == 0x80u) ++n;
    return text.substr(0, n);
}

// The last character of UTF-8 text, with its continuation bytes.
std::string LastCharacter(const std::string& text) {
    std::size_t n = text.size() - 1;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0u) == 0x80u) --n;
    return text.substr(n);
}

bool IsSpace(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

// Lays the runs out along lines, pens in pixels from the line's start.
class LineBreaker {
  public:
    LineBreaker(const ui::Label& label, float scale, float boxWidth, FontCache& fonts)
        : _label(label), _scale(scale), _boxWidth(boxWidth), _fonts(fonts), _lines(1) {}

    std::vector<Line> Break() {
        for (const TextRun& run : _label.Runs()) {
            if (run.kind == TextRun::Kind::LineBreak) {
                NewLine(false);
                continue;
            }
            const float indent = std::round(run.indent.percent ? run.indent.Resolve(_boxWidth)
                                                               : run.indent.value * _scale);
            TTF_Font* font =
                _fonts.Get(_label.Font(), static_cast<int>(std::lround(run.size * _scale)));
            if (!font) continue;
            if (run.kind == TextRun::Kind::Sprite) {
                PlaceSprite(run, font, indent);
            } else {
                for (std::string& token : Tokens(run.text)) PlaceToken(token, run, font, indent);
            }
        }
        return std::move(_lines);
    }

  private:
    void NewLine(bool wrapped) {
        _lines.emplace_back();
        _lines.back().wrapped = wrapped;
        _x = 0.0f;
        _chain = {};
    }

    void Grow(TTF_Font* font) {
        Line& line = _lines.back();
        line.height = std::max(line.height, TTF_FontLineSkip(font));
        line.ascent = std::max(line.ascent, TTF_FontAscent(font));
    }

    // Where the chain's pen would stand with a token added: the token is
    // shaped alone and the kerning between it and the chain's last glyph
    // added, which keeps each word's measurement reusable.
    float AdvanceWith(const std::string& token) {
        float advance = _chain.advance + _fonts.Advance(_chain.font, token);
        if (!_chain.text.empty()) {
            const std::string last = LastCharacter(_chain.text);
            const std::string first = FirstCharacter(token);
            advance += _fonts.Advance(_chain.font, last + first) -
                       _fonts.Advance(_chain.font, last) - _fonts.Advance(_chain.font, first);
        }
        return advance;
    }

    void PlaceSprite(const TextRun& run, TTF_Font* font, float indent) {
        const int ascent = TTF_FontAscent(font);
        const auto side = static_cast<float>(ascent);
        _x = std::max(_x, indent);
        if (_label.wrap && _x + side > _boxWidth && !_lines.back().pieces.empty()) {
            NewLine(true);
            _x = indent;
        }
        _x = std::round(_x);
        PlacedPiece sprite{nullptr, run.text, _x, 0.0f, side, side, run.color};
        _lines.back().pieces.push_back({std::move(sprite), 0.0f, {}, ascent});
        Grow(font);
        _x += side;
        _lines.back().inked = true;
        // Text after a picture is shaped afresh.
        _chain = {};
    }

    void PlaceToken(std::string& token, const TextRun& run, TTF_Font* font, float indent) {
        const bool space = token.front() == ' ';
        if (_x < indent) {
            _x = indent;
            _chain = {};
        }
        if (_chain.font != font) _chain = {font, _x, {}, 0.0f};
        float advance = AdvanceWith(token);
        if (_label.wrap && !space && _chain.start + advance > _boxWidth && _lines.back().inked) {
            NewLine(true);
            _x = indent;
            _chain = {font, _x, {}, 0.0f};
            advance = AdvanceWith(token);
        }
        Line& line = _lines.back();
        // Spaces that a wrap put at the start of a line are not drawn.
        if (space && line.wrapped && line.pieces.empty()) return;
        Pending* last = line.pieces.empty() ? nullptr : &line.pieces.back();
        const bool continues = last && last->piece.font == font && last->piece.color == run.color &&
                               last->chainStart == _chain.start &&
                               last->before.size() + last->piece.text.size() == _chain.text.size();
        if (continues) {
            last->piece.text += token;
        } else {
            PlacedPiece piece;
            piece.font = font;
            piece.text = token;
            piece.color = run.color;
            line.pieces.push_back({std::move(piece), _chain.start, _chain.text, 0});
        }
        Grow(font);
        _chain.text += token;
        _chain.advance = advance;
        _x = _chain.start + advance;
        if (!space) line.inked = true;
    }

    const ui::Label& _label;
    float _scale;
    float _boxWidth;
    FontCache& _fonts;
    std::vector<Line> _lines;
    float _x = 0.0f;
    Chain _chain;
};

}  // namespace

std::vector<PlacedPiece> LabelLayout::Layout(const ui::Label& label, float scale, float boxWidth,
                                             float boxHeight, FontCache& fonts) {
    std::vector<Line> lines = LineBreaker(label, scale, boxWidth, fonts).Break();

    TTF_Font* baseFont =
        fonts.Get(label.Font(), static_cast<int>(std::lround(label.FontSize() * scale)));
    const int emptyHeight = baseFont ? TTF_FontLineSkip(baseFont) : 0;
    int total = 0;
    for (auto& line : lines) {
        if (line.height <= 0) line.height = emptyHeight;
        total += line.height;
    }
    float top = 0.0f;
    if (label.verticalAlign == ui::VerticalAlign::Middle) {
        top = (boxHeight - static_cast<float>(total)) / 2.0f;
    } else if (label.verticalAlign == ui::VerticalAlign::Bottom) {
        top = boxHeight - static_cast<float>(total);
    }
    // Lines start on whole pixels, so every glyph does.
    auto lineTop = static_cast<int>(std::lround(top));

    std::vector<PlacedPiece> out;
    for (auto& line : lines) {
        // Spaces at the end of a line show nothing and would only widen it.
        while (!line.pieces.empty() && line.pieces.back().piece.font &&
               IsSpace(line.pieces.back().piece.text)) {
            line.pieces.pop_back();
        }
        if (!line.pieces.empty() && line.pieces.back().piece.font) {
            std::string& text = line.pieces.back().piece.text;
            text.erase(text.find_last_not_of(' ') + 1);
        }
        // Each piece's pen falls between pixels where the whole string's
        // kerning and advances put it; the line ends where the last one's ends.
        std::vector<float> pens;
        float end = 0.0f;
        for (const Pending& pending : line.pieces) {
            const PlacedPiece& piece = pending.piece;
            if (!piece.font) {
                pens.push_back(piece.x);
                end = piece.x + piece.width;
                continue;
            }
            float pen = pending.chainStart;
            if (!pending.before.empty()) {
                const std::string first = FirstCharacter(piece.text);
                pen += fonts.Advance(piece.font, pending.before + first) -
                       fonts.Advance(piece.font, first);
            }
            pens.push_back(pen);
            end = pen + fonts.Advance(piece.font, piece.text);
        }
        float shift = 0.0f;
        if (label.horizontalAlign == ui::HorizontalAlign::Center) {
            shift = (boxWidth - end) / 2.0f;
        } else if (label.horizontalAlign == ui::HorizontalAlign::Right) {
            shift = boxWidth - end;
        }
        const float left = std::round(shift);
        // Every piece sits on the line's baseline.
        const int baseline = lineTop + line.ascent;
        for (std::size_t i = 0; i < line.pieces.size(); ++i) {
            PlacedPiece& piece = line.pieces[i].piece;
            if (!piece.font) {
                piece.x += left;
                piece.y = static_cast<float>(baseline - line.pieces[i].ascent);
                out.push_back(std::move(piece));
                continue;
            }
            // The picture goes to the pixel nearest to its pen.
            const TextExtent extent = fonts.Measure(piece.font, piece.text);
            piece.x = left + std::round(pens[i]) - static_cast<float>(extent.originX);
            piece.y = static_cast<float>(baseline - extent.baseline);
            piece.width = static_cast<float>(extent.width);
            piece.height = static_cast<float>(extent.height);
            out.push_back(std::move(piece));
        }
        lineTop += line.height;
    }
    return out;
}

}  // namespace galewright::platform::sdl
