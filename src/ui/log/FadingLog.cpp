/*
 * Finds the tagged lines of a layout, puts them in order and drives their opacity. SetText gives a
 * line its text and starting opacity, and Update then lowers that opacity. Both end in Apply,
 * which derives what the text and any separate plate show from the one stored value.
 */
#include "ui/log/FadingLog.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/ui/Label.h"
#include "ui/panels/TextExtent.h"

namespace galewright::ui::log {

using platform::ui::Label;
using platform::ui::Widget;

namespace {

// The number a name ends with, or nothing.
std::optional<std::int32_t> TrailingNumber(std::string_view name) {
    std::size_t start = name.size();
    while (start > 0 && std::isdigit(static_cast<unsigned char>(name[start - 1]))) --start;
    if (start == name.size()) return std::nullopt;
    std::int32_t value = 0;
    const auto* end = name.data() + name.size();
    if (std::from_chars(name.data() + start, end, value).ptr != end) return std::nullopt;
    return value;
}

Label* TextOf(Widget& line) {
    if (auto* label = dynamic_cast<Label*>(&line)) return label;
    const std::vector<Label*> labels = line.FindAllOfType<Label>();
    return labels.empty() ? nullptr : labels.front();
}

}  // namespace

// The plate's opacity and width are read before Apply() first sets that opacity to 0. A bare label
// has no plate, so its plate values go unused.
FadingLog::FadingLog(Widget& line, Label& text, std::int32_t order)
    : Order(order),
      _line(line),
      _text(text),
      _plateAlpha(&line == &text ? 1.0f : line.Alpha()),
      _plateWidth(line.Transform().sizeDelta.x) {
    Apply();
}

std::vector<std::unique_ptr<FadingLog>> FadingLog::FindAll(const Widget& root) {
    struct Found {
        Widget* line;
        Label* text;
        std::int32_t order;
    };
    std::vector<Found> found;
    for (Widget* line : root.FindAllByTag(kTag)) {
        Label* text = TextOf(*line);
        if (!text) continue;
        const auto number = TrailingNumber(line->Name());
        found.push_back({line, text, number.value_or(std::numeric_limits<std::int32_t>::max())});
    }
    // Unnumbered lines carry the largest integer and so sort last; the stable sort keeps lines
    // with equal numbers in the order they were found.
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return a.order < b.order; });
    std::vector<std::unique_ptr<FadingLog>> logs;
    std::int32_t next = 0;
    for (const Found& f : found) {
        // Lines numbered 0 and 1 followed by two unnumbered ones get orders 0, 1, 2 and 3.
        const std::int32_t order =
            f.order == std::numeric_limits<std::int32_t>::max() ? next : f.order;
        next = order + 1;
        logs.push_back(std::make_unique<FadingLog>(*f.line, *f.text, order));
    }
    return logs;
}

const std::string& FadingLog::GetText() const {
    return _text.Text();
}

void FadingLog::SetText(std::string text, float alpha) {
    _text.SetText(std::move(text));
    _alpha = std::clamp(alpha, 0.0f, 1.0f);
    // The width is measured from the label, so the new text must already be in it.
    if (&_line != &_text) {
        _line.Transform().sizeDelta.x =
            std::min(_plateWidth, TextExtent::Width(_text) + kPlatePadding);
    }
    Apply();
}

void FadingLog::Update(float deltaTime) {
    if (!_line.ActiveInHierarchy()) return;
    // A 0.02 s frame keeps 99.5% of the opacity; the cap makes a frame of 4 s or more land on 0
    // instead of going negative.
    _alpha += (0.0f - _alpha) * std::min(1.0f, deltaTime * kFadeRate);
    Apply();
}

void FadingLog::Apply() {
    _text.SetAlpha(_alpha);
    if (&_line == &_text) return;
    // Fading as the square of the text's opacity, a plate is a faint shade
    // by the time its text is hard to read.
    _line.SetAlpha(_text.Text().empty() ? 0.0f : _alpha * _alpha * _plateAlpha);
}

}  // namespace galewright::ui::log
