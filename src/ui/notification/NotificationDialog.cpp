#include "ui/notification/NotificationDialog.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/Utf8.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "ui/panels/TextExtent.h"

namespace galewright::ui::notification {

using platform::ui::Button;
using platform::ui::Label;

namespace {

// Bytes of the UTF-8 character that starts at the byte.
std::size_t CharacterBytes(unsigned char first) {
    if (first >= 0xF0U) return 4;
    if (first >= 0xE0U) return 3;
    if (first >= 0xC0U) return 2;
    return 1;
}

// The byte length of the longest start of a word that fits in the given
// number of characters, ending after its last '/' when that keeps at least
// half of them (a path breaks between its folders), else after its last '-',
// '_' or '.' on the same terms, else where the line is full.
std::size_t Cut(std::string_view word, std::size_t characters) {
    std::size_t bytes = 0;
    std::size_t count = 0;
    std::size_t afterSlash = 0;
    std::size_t afterMark = 0;
    const std::size_t half = (characters + 1) / 2;
    while (bytes < word.size() && count < characters) {
        const char c = word[bytes];
        bytes =
            std::min(word.size(), bytes + CharacterBytes(static_cast<unsigned char>(word[bytes])));
        ++count;
        if (count < half) continue;
        if (c == '/') afterSlash = bytes;
        if (c == '-' || c == '_' || c == '.') afterMark = bytes;
    }
    if (bytes < word.size()) {
        if (afterSlash > 0) return afterSlash;
        if (afterMark > 0) return afterMark;
    }
    return std::max<std::size_t>(bytes, 1);
}

// A message made to fit lines of a width: the text to show (the message with
// line breaks put into words too long for a line), how many lines it takes,
// counted with the layout's estimate of a character's width (never short for
// ordinary text), and whether it had to be cut short to stay in maxLines.
struct Wrapped {
    std::string text;
    int lines = 1;
    bool cutShort = false;
};

Wrapped Wrap(std::string_view message, float width, float fontSize, int maxLines) {
    // A long word starts after the words before it when this much of it fits.
    constexpr std::size_t kLongWordStart = 8;
    const auto perLine = std::max<std::size_t>(
        kLongWordStart + 2, static_cast<std::size_t>(width / (fontSize * TextExtent::kAdvance)));
    Wrapped out;
    std::size_t used = 0;  // characters on the current line
    const auto newLine = [&] {
        if (out.lines == maxLines) {
            out.text += "\u2026";
            out.cutShort = true;
            return false;
        }
        ++out.lines;
        used = 0;
        return true;
    };
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(message.find_first_of(" \n", start), message.size());
        std::string_view word = message.substr(start, end - start);
        std::size_t length = platform::utf8::CountLetters(word);
        if (used > 0) {
            // Ordinary wrapping is the label's: a space is all it needs.
            out.text += ' ';
            const bool fits = used + 1 + length <= perLine;
            const bool longStartsHere = length > perLine && used + 1 + kLongWordStart <= perLine;
            if (fits || longStartsHere) {
                ++used;
            } else if (!newLine()) {
                return out;
            }
        }
        while (used + length > perLine) {
            const std::size_t bytes = Cut(word, perLine - used);
            out.text.append(word.substr(0, bytes));
            word.remove_prefix(bytes);
            length = platform::utf8::CountLetters(word);
            if (!newLine()) return out;
            out.text += '\n';
        }
        out.text.append(word);
        used += length;
        if (end >= message.size()) return out;
        if (message[end] == '\n') {
            if (!newLine()) return out;
            out.text += '\n';
        }
        start = end + 1;
    }
}

}  // namespace

NotificationDialog::NotificationDialog(platform::ui::PrefabInstance dialog)
    : BaseUI(std::move(dialog)),
      TopBarText(Panel().Bind<Label>("TopBarText")),
      MessageText(Panel().Bind<Label>("MessageText")),
      OkButton(Panel().Bind<Button>("OkButton")),
      XButton(Panel().Bind<Button>("XButton")),
      _prefabHeight(Parent.Size().y),
      _prefabFontSize(MessageText.FontSize()) {}

void NotificationDialog::Init(std::string_view severity, std::string_view message) {
    TopBarText.SetText(std::string(severity));
    FitMessage(message);
    _subscriptions.Clear();
    // Closing removes the widgets at the tree's next clean-up, so a click
    // handler may close its own dialog.
    _subscriptions.Add(OkButton.Clicked().Add([this] { Close(); }));
    _subscriptions.Add(XButton.Clicked().Add([this] { Close(); }));
}

void NotificationDialog::FitMessage(std::string_view message) {
    Parent.SetHeightKeepingAnchors(_prefabHeight);
    // The title bar, the button and the gaps around the message.
    const float around = _prefabHeight - MessageText.Size().y;
    const float width = MessageText.Size().x;
    float fontSize = _prefabFontSize;
    Wrapped wrapped;
    for (;;) {
        const float lineHeight = fontSize * TextExtent::kLineHeight;
        const int maxLines = std::max(1, static_cast<int>((kMaxHeight - around) / lineHeight));
        wrapped = Wrap(message, width, fontSize, maxLines);
        if (!wrapped.cutShort || fontSize <= kMinFontSize) break;
        fontSize = std::max(kMinFontSize, fontSize - 2.0f);
    }
    MessageText.SetFontSize(fontSize);
    MessageText.SetText(std::move(wrapped.text));
    const float needed =
        around + static_cast<float>(wrapped.lines) * fontSize * TextExtent::kLineHeight;
    Parent.SetHeightKeepingAnchors(std::clamp(needed, _prefabHeight, kMaxHeight));
}

}  // namespace galewright::ui::notification
