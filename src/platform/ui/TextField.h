#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/HandlerList.h"
#include "platform/input/InputEvents.h"
#include "platform/ui/Color.h"
#include "platform/ui/Widget.h"

namespace galewright::platform::ui {

// A one-line box the player types into, such as a name. The text is UTF-8
// and everything the player sees counts in letters (code points): the
// length limit, the caret's steps and what Backspace removes. The canvas
// root gives it focus on a click and takes it away on a click elsewhere.
class TextField : public Widget {
  public:
    using Widget::Widget;

    // The type as prefabs write it.
    static constexpr std::string_view kTypeName = "TextField";
    [[nodiscard]] std::string_view TypeName() const override { return kTypeName; }
    [[nodiscard]] bool RaycastTarget() const override { return true; }
    [[nodiscard]] bool HandlesPointer() const override { return interactable; }
    [[nodiscard]] bool TakesFocus() const override { return interactable; }

    // The text as typed so far.
    [[nodiscard]] const std::string& Text() const { return _text; }
    // Replaces the text (cut to the limit) and puts the caret at its end.
    void SetText(std::string_view text);
    // The number of letters in the text.
    [[nodiscard]] std::size_t Letters() const;
    // The caret's place as a count of letters before it.
    [[nodiscard]] std::size_t Caret() const;
    // The caret's place as a byte offset into the text, for drawing.
    [[nodiscard]] std::size_t CaretByte() const { return _caret; }

    // Puts typed text in at the caret; letters past the limit are dropped.
    void Type(std::string_view text);
    // Acts on an editing key going down; true when the key was one.
    bool Key(const input::KeyEvent& event);

    // Whether it takes typed text now.
    [[nodiscard]] bool Focused() const { return _focused; }
    // Gives or takes focus; the canvas root calls it, so that one field at
    // a time has focus and the device's text input follows.
    void SetFocused(bool focused) { _focused = focused; }

    // Fired with the text when the player presses Enter.
    HandlerList<const std::string&>& Submitted() { return _submitted; }

    // The most letters it holds; 0 for no limit.
    std::size_t maxLength = 0;
    bool interactable = true;
    std::string font = "Inter";
    float fontSize = 24.0f;
    Color plateColor{30, 36, 48, 230};
    Color textColor{255, 255, 255, 255};
    Color caretColor{255, 255, 255, 255};

  private:
    std::string _text;
    // A byte offset, always at the start of a letter (or the end).
    std::size_t _caret = 0;
    bool _focused = false;
    HandlerList<const std::string&> _submitted;
};

}  // namespace galewright::platform::ui
