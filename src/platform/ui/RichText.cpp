/*
 * Turns a label's marked-up text into a flat list of styled runs in one left-to-right pass.
 * ParseRichText buffers ordinary characters and offers the body of a possible tag to StyleState,
 * which keeps the open colours, open sizes and the indent. A run copies the style in force when it
 * is made, so buffered text must be written out before a tag changes that style. A refused body
 * falls back into the buffer as ordinary characters.
 */
#include "platform/ui/RichText.h"

#include <optional>

#include "platform/Numbers.h"

namespace galewright::platform::ui {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

std::string_view Unquote(std::string_view s) {
    s = Trim(s);
    // Only a matching pair is removed, and spaces inside it stay. The length check keeps a lone
    // quote, which is both first and last character.
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) {
        s = s.substr(1, s.size() - 2);
    }
    return s;
}

// Refuses negative lengths. "150%" is read as 150 with percent set, while a bare "%" is empty once
// the sign is cut and fails.
std::optional<TagLength> ParseLength(std::string_view s) {
    s = Unquote(s);
    TagLength length;
    if (!s.empty() && s.back() == '%') {
        length.percent = true;
        s.remove_suffix(1);
    }
    if (s.empty()) return std::nullopt;
    const auto value = ReadFloat(s);
    if (!value || *value < 0.0f) return std::nullopt;
    length.value = *value;
    return length;
}

// The style in force while the text is read; closing tags pop their stack.
class StyleState {
  public:
    // Both stacks start with the base value and Pop leaves the last entry in place, so back() in
    // Run is valid.
    StyleState(Color color, float size) : _baseSize(size), _colors{color}, _sizes{size} {}

    // Applies one tag's body (between < and >); false when it is not a tag
    // this label understands.
    bool Apply(std::string_view body, std::vector<TextRun>& runs) {
        if (body == "/color") return Pop(_colors);
        if (body == "/size") return Pop(_sizes);
        // The indent has no stack: one closing tag resets it to zero however many were opened.
        if (body == "/indent") {
            _indent = {};
            return true;
        }
        const auto eq = body.find('=');
        if (eq == std::string_view::npos) return false;
        const std::string_view key = Trim(body.substr(0, eq));
        const std::string_view value = body.substr(eq + 1);
        if (key == "color") {
            const auto color = ParseColor(Unquote(value));
            if (!color) return false;
            _colors.push_back(*color);
            return true;
        }
        if (key == "size") {
            const auto length = ParseLength(value);
            if (!length) return false;
            // A percentage refers to the base size, not the enclosing tag: with a base of 20, 150%
            // inside another size tag is still 30.
            _sizes.push_back(length->Resolve(_baseSize));
            return true;
        }
        if (key == "indent") {
            const auto length = ParseLength(value);
            if (!length) return false;
            _indent = *length;
            return true;
        }
        if (key == "sprite name") {
            const std::string_view name = Unquote(value);
            if (name.empty()) return false;
            runs.push_back(Run(TextRun::Kind::Sprite, std::string(name)));
            return true;
        }
        return false;
    }

    [[nodiscard]] TextRun Run(TextRun::Kind kind, std::string text) const {
        return TextRun{kind, std::move(text), _colors.back(), _sizes.back(), _indent};
    }

  private:
    template <typename T>
    static bool Pop(std::vector<T>& stack) {
        // A stray closing tag is harmless: the base style stays.
        if (stack.size() > 1) stack.pop_back();
        // Also true when nothing was popped, so a stray closing tag is consumed instead of shown.
        return true;
    }

    float _baseSize;
    std::vector<Color> _colors;
    std::vector<float> _sizes;
    TagLength _indent;
};

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, float baseSize) {
    std::vector<TextRun> runs;
    StyleState style(baseColor, baseSize);
    std::string pending;
    const auto flush = [&] {
        if (pending.empty()) return;
        // Neighbouring text in the same style becomes one run.
        TextRun run = style.Run(TextRun::Kind::Text, std::move(pending));
        // A moved-from string has unspecified contents, so it is emptied before reuse.
        pending.clear();
        if (!runs.empty()) {
            TextRun& last = runs.back();
            if (last.kind == TextRun::Kind::Text && last.color == run.color &&
                last.size == run.size && last.indent == run.indent) {
                last.text += run.text;
                return;
            }
        }
        runs.push_back(std::move(run));
    };

    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            flush();
            runs.push_back(style.Run(TextRun::Kind::LineBreak, {}));
            ++i;
            continue;
        }
        if (c == '<') {
            // In "a < b <size=20>" the first body is " b <size=20", which is refused. Only that
            // "<" is then kept as text, and scanning goes on at the next character, so the real
            // tag is still found.
            const auto close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view body = text.substr(i + 1, close - i - 1);
                // The style only changes after the text before the tag is out.
                std::vector<TextRun> produced;
                // Apply works on a copy because flush reads style: in "a<size=30>b" the "a" must
                // still get the old size.
                StyleState trial = style;
                if (trial.Apply(body, produced)) {
                    flush();
                    style = trial;
                    for (auto& run : produced) runs.push_back(std::move(run));
                    i = close + 1;
                    continue;
                }
            }
        }
        pending.push_back(c);
        ++i;
    }
    flush();
    return runs;
}

std::string PlainText(const std::vector<TextRun>& runs) {
    std::string out;
    for (const auto& run : runs) {
        if (run.kind == TextRun::Kind::Text) out += run.text;
        if (run.kind == TextRun::Kind::LineBreak) out += '\n';
    }
    return out;
}

}  // namespace galewright::platform::ui
