/*
 * Keeps the styled runs in step with the text, colour and size by parsing again after each of them
 * changes.
 */
#include "platform/ui/Label.h"

namespace galewright::platform::ui {

void Label::SetText(std::string text) {
    _text = std::move(text);
    Reparse();
}

void Label::SetFontSize(float size) {
    _fontSize = size;
    Reparse();
}

void Label::SetColor(Color color) {
    _color = color;
    Reparse();
}

void Label::Reparse() {
    _runs = ParseRichText(_text, _color, _fontSize);
}

}  // namespace galewright::platform::ui
