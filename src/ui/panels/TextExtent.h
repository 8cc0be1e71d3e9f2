#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Utf8.h"
#include "platform/ui/Label.h"
#include "platform/ui/RichText.h"

namespace galewright::ui {

// The size of a label's text without a font at hand: the screens are laid
// out headless, so the plates behind short texts over the map (log lines,
// score bubbles, area icons) and the rows that grow with wrapped text (goal
// rows, quest cards) take each character at an average advance and each line
// at the font's usual line height. Bold figures and capitals come a little
// under the advance, so a plate or a row sized by it holds its text with a
// little to spare, and a line is never counted short.
class TextExtent {
  public:
    // Advance of one character, as a share of its font size.
    static constexpr float kAdvance = 0.6f;
    // Height of one line, as a share of the label's font size.
    static constexpr float kLineHeight = 1.25f;

    // The width of the label's widest line, in layout units.
    [[nodiscard]] static float Width(const platform::ui::Label& label) {
        float widest = 0.0f;
        float line = 0.0f;
        for (const platform::ui::TextRun& run : label.Runs()) {
            if (run.kind == platform::ui::TextRun::Kind::LineBreak) {
                widest = std::max(widest, line);
                line = 0.0f;
                continue;
            }
            const float characters =
                run.kind == platform::ui::TextRun::Kind::Sprite ? 1.0f : Characters(run.text);
            line += characters * run.size * kAdvance;
        }
        return std::max(widest, line);
    }

    // The height of the label's lines, in layout units (none for no text).
    [[nodiscard]] static float Height(const platform::ui::Label& label) {
        if (label.Text().empty()) return 0.0f;
        const auto breaks = std::count_if(
            label.Runs().begin(), label.Runs().end(),
            [](const auto& run) { return run.kind == platform::ui::TextRun::Kind::LineBreak; });
        return static_cast<float>(breaks + 1) * label.FontSize() * kLineHeight;
    }

    // Lines a text takes when it wraps at spaces in a label of the given
    // width (layout units) and font size.
    [[nodiscard]] static int Lines(std::string_view text, float width, float fontSize) {
        const float letter = fontSize * kAdvance;
        const auto perLine = std::max<std::size_t>(1, static_cast<std::size_t>(width / letter));
        int lines = 1;
        std::size_t used = 0;
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find(' ', start);
            if (end == std::string_view::npos) end = text.size();
            const std::size_t word = end - start;
            const std::size_t needed = used == 0 ? word : used + 1 + word;
            if (needed > perLine && used > 0) {
                ++lines;
                used = word;
            } else {
                used = needed;
            }
            start = end + 1;
        }
        return lines;
    }

  private:
    // Characters of UTF-8 text.
    [[nodiscard]] static float Characters(const std::string& text) {
        return static_cast<float>(platform::utf8::CountLetters(text));
    }
};

}  // namespace galewright::ui
