#pragma once

#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Widget.h"

namespace galewright::platform::ui {

// Where the lines of a label sit inside its rectangle.
enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

// A rich-text label: its text is parsed into styled runs once, when it is set.
class Label : public Widget {
  public:
    using Widget::Widget;

    // The type as prefabs write it.
    static constexpr std::string_view kTypeName = "Label";
    [[nodiscard]] std::string_view TypeName() const override { return kTypeName; }

    // The text as written, tags included.
    [[nodiscard]] const std::string& Text() const { return _text; }
    // Sets the text and parses its tags.
    void SetText(std::string text);
    // The styled runs of the text.
    [[nodiscard]] const std::vector<TextRun>& Runs() const { return _runs; }

    // The font family ("Inter", "Inter-Bold", "BebasNeue").
    [[nodiscard]] const std::string& Font() const { return _font; }
    // Changes the font family.
    void SetFont(std::string font) { _font = std::move(font); }
    // The base font size in reference units.
    [[nodiscard]] float FontSize() const { return _fontSize; }
    // Changes the base size (the runs follow).
    void SetFontSize(float size);
    // The base colour of the text.
    [[nodiscard]] Color TextColor() const { return _color; }
    // Changes the base colour (the runs follow).
    void SetColor(Color color);

    // Horizontal placement of each line.
    HorizontalAlign horizontalAlign = HorizontalAlign::Left;
    // Vertical placement of the block of lines.
    VerticalAlign verticalAlign = VerticalAlign::Top;
    // Whether long lines wrap at spaces to the label's width.
    bool wrap = true;

  private:
    void Reparse();

    std::string _text;
    std::string _font = "Inter";
    float _fontSize = 24.0f;
    Color _color;
    std::vector<TextRun> _runs;
};

}  // namespace galewright::platform::ui
