/*
 * Edits UTF-8 text at a caret kept as a byte offset. Typed text and editing keys change the same
 * string and caret, stepping by whole letters, while lengths are reported as letter counts. UiRoot
 * passes keys and text on while the field has focus, and Enter gives the focus up.
 */
#include "platform/ui/TextField.h"

#include "platform/Utf8.h"

namespace galewright::platform::ui {

using utf8::CountLetters;
using utf8::NextLetter;
using utf8::PreviousLetter;

void TextField::SetText(std::string_view text) {
    _text.clear();
    _caret = 0;
    Type(text);
}

std::size_t TextField::Letters() const {
    return CountLetters(_text);
}

std::size_t TextField::Caret() const {
    return CountLetters(std::string_view(_text).substr(0, _caret));
}

void TextField::Type(std::string_view text) {
    std::size_t letters = Letters();
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = NextLetter(text, at);
        // A stray continuation byte is no letter of its own.
        if (!utf8::IsContinuation(text[at])) {
            // Checked per letter, so text that is too long goes in up to the limit: with a limit
            // of 5 and 3 letters held, typing "abcd" inserts "ab".
            if (maxLength != 0 && letters >= maxLength) return;
            _text.insert(_caret, text.substr(at, end - at));
            _caret += end - at;
            ++letters;
        }
        at = end;
    }
}

bool TextField::Key(const input::KeyEvent& event) {
    if (!event.down) return false;
    switch (event.key) {
        case input::Key::Backspace: {
            const std::size_t start = PreviousLetter(_text, _caret);
            _text.erase(start, _caret - start);
            _caret = start;
            return true;
        }
        case input::Key::Left:
            _caret = PreviousLetter(_text, _caret);
            return true;
        case input::Key::Right:
            _caret = NextLetter(_text, _caret);
            return true;
        case input::Key::Home:
            _caret = 0;
            return true;
        case input::Key::End:
            _caret = _text.size();
            return true;
        case input::Key::Enter:
            // Cleared before the listeners run, so that one which refuses the text can give the
            // focus back and keep it.
            _focused = false;
            _submitted.Invoke(_text);
            return true;
        default:
            return false;
    }
}

}  // namespace galewright::platform::ui
