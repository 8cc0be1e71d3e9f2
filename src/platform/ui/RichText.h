#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Color.h"

namespace galewright::platform::ui {

// A length written in a tag: points, or a percentage of a reference (the
// label's font size for <size>, the label's width for <indent>).
struct TagLength {
    float value = 0.0f;
    bool percent = false;

    // The length in points given what a percentage refers to.
    [[nodiscard]] float Resolve(float reference) const {
        return percent ? reference * value / 100.0f : value;
    }
    friend constexpr bool operator==(const TagLength&, const TagLength&) = default;
};

// One piece of a label with a single style: text, an inline sprite, or a
// line break.
struct TextRun {
    enum class Kind { Text, Sprite, LineBreak };
    Kind kind = Kind::Text;
    // The text of a text run, or the sprite's name.
    std::string text;
    Color color;
    // Font size in points.
    float size = 0.0f;
    // Where lines start from this run on, from the label's left edge.
    TagLength indent;
};

// Splits a label's text into styled runs. Understood tags: <color=NAME>,
// <color=#RRGGBB[AA]>, </color>, <size=N>, <size=N%>, </size>,
// <sprite name=NAME>, <indent=N>, <indent=N%>, </indent>. Anything else that
// looks like a tag, and a tag with a value it cannot read, stays as text so
// the writer sees the mistake on screen.
std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, float baseSize);

// The text of the runs without the tags (sprites and breaks left out): what
// a player reads.
std::string PlainText(const std::vector<TextRun>& runs);

}  // namespace galewright::platform::ui
