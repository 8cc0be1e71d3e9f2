/*
 * Supplies the band colours, short texts, axis steps and basic widgets that the story's drawings
 * are made of. It keeps no state: the text and number helpers only turn input into output, while
 * Fill and Text each add one child through Place and return it, so the caller can adjust it
 * further.
 */
#include "ui/summary/StoryStyle.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace galewright::ui::summary {

using platform::ui::Color;

namespace {

// Tropical depression and storm in blues, then yellow through red to the
// purples of the categories past five.
constexpr std::array<Color, 12> kBands{{
    {0x5B, 0x8D, 0xB8, 0xFF},
    {0x4F, 0xC1, 0xC9, 0xFF},
    {0xF2, 0xE3, 0x6B, 0xFF},
    {0xF5, 0xB8, 0x4A, 0xFF},
    {0xF2, 0x8B, 0x3C, 0xFF},
    {0xE8, 0x53, 0x3A, 0xFF},
    {0xD1, 0x33, 0x6B, 0xFF},
    {0xB4, 0x3A, 0xA8, 0xFF},
    {0x8E, 0x44, 0xC9, 0xFF},
    {0x6A, 0x4F, 0xD8, 0xFF},
    {0x4E, 0x5B, 0xE0, 0xFF},
    {0x3A, 0x3F, 0xB0, 0xFF},
}};

// Drops a trailing ".0" so that 3.0k reads 3k.
std::string OneDecimal(double value, const char* suffix) {
    std::string text = fmt::format("{:.1f}", value);
    if (text.size() > 2 && text.ends_with(".0")) text.resize(text.size() - 2);
    return text + suffix;
}

}  // namespace

Color StoryStyle::Band(std::size_t band) {
    return kBands[std::min(band, kBands.size() - 1)];
}

std::size_t StoryStyle::BandOf(float strength, std::size_t bands) {
    // Written as a negated test so that NaN also ends up in band 0 instead of reaching the cast.
    if (bands == 0 || !(strength > 0.0f)) return 0;
    // With 12 bands, strength 3.7 is band 3 and strength 15 is held at band 11.
    return std::min(static_cast<std::size_t>(std::floor(strength)), bands - 1);
}

std::string StoryStyle::ShortName(std::string_view status) {
    constexpr std::string_view kCategory = "Category ";
    if (status.starts_with(kCategory)) return "Cat " + std::string(status.substr(kCategory.size()));
    // "Tropical Storm" -> "TS": the initials of its words.
    std::string initials;
    bool start = true;
    for (const char c : status) {
        if (start && c != ' ') initials += c;
        // Only a letter right after a space, or the very first, counts, so repeated spaces add
        // nothing.
        start = c == ' ';
    }
    return initials;
}

std::string StoryStyle::Compact(double value) {
    const double a = std::abs(value);
    // The size is judged without the sign, which the text keeps. 2.5 stays "2.5", while 12.7
    // becomes "13".
    if (a < 1000.0) {
        // Steps below one (a quiet graph's axis) keep one decimal.
        return a != std::floor(a) && a < 10.0 ? OneDecimal(value, "")
                                              : fmt::format("{:.0f}", value);
    }
    struct Scale {
        double size;
        const char* suffix;
    };
    constexpr std::array<Scale, 4> kScales{{{1e12, "T"}, {1e9, "B"}, {1e6, "M"}, {1e3, "k"}}};
    // Runs from the largest scale down, so the first that fits is the right one: 12,500 gives
    // "12.5k" and 250,000 gives "250k".
    for (const Scale& s : kScales) {
        if (a >= s.size) {
            const double scaled = value / s.size;
            return std::abs(scaled) < 100.0 ? OneDecimal(scaled, s.suffix)
                                            : fmt::format("{:.0f}{}", scaled, s.suffix);
        }
    }
    // Only NaN gets this far, since it fails every comparison above.
    return fmt::format("{:.0f}", value);
}

std::string StoryStyle::Clock(double seconds) {
    // Rounds before splitting, so 59.6 reads 1:00 and not 0:60; negative times read 0:00.
    const auto whole = static_cast<std::int64_t>(std::llround(std::max(0.0, seconds)));
    return fmt::format("{}:{:02}", whole / 60, whole % 60);
}

double StoryStyle::NiceStep(double range, int wanted) {
    if (range <= 0.0 || wanted < 1) return 1.0;
    const double raw = range / static_cast<double>(wanted);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    // Brings the raw step to between 1 and 10, to be rounded up to a nice one. A range of 90 with
    // 4 wanted gives 22.5, so power 10, norm 2.25 and a step of 25.
    const double norm = raw / power;
    const double nice = norm <= 1.0   ? 1.0
                        : norm <= 2.0 ? 2.0
                        : norm <= 2.5 ? 2.5
                        : norm <= 5.0 ? 5.0
                                      : 10.0;
    return nice * power;
}

double StoryStyle::NiceTimeStep(double seconds, int wanted) {
    constexpr std::array<double, 14> kSteps{5,   10,  15,  30,   60,   120,  180,
                                            300, 600, 900, 1200, 1800, 3600, 7200};
    const double raw = seconds / static_cast<double>(std::max(1, wanted));
    // Takes the first step that is long enough: 400 seconds with 5 wanted asks for 80 and gets
    // 120.
    for (const double step : kSteps) {
        if (step >= raw) return step;
    }
    // Beyond the table, whole multiples of its last step: 10,000 becomes 14,400.
    return kSteps.back() * std::ceil(raw / kSteps.back());
}

platform::ui::Image& StoryStyle::Fill(platform::ui::Widget& parent, std::string name,
                                      const platform::ui::Rect& rect, Color colour) {
    auto& image = Place<platform::ui::Image>(parent, std::move(name), rect);
    image.color = colour;
    image.raycastTarget = false;
    return image;
}

platform::ui::Label& StoryStyle::Text(platform::ui::Widget& parent, std::string name,
                                      const platform::ui::Rect& rect, std::string text, float size,
                                      Color colour, platform::ui::HorizontalAlign align,
                                      bool bold) {
    auto& label = Place<platform::ui::Label>(parent, std::move(name), rect);
    label.SetFont(bold ? "Inter-Bold" : "Inter");
    label.SetFontSize(size);
    label.SetColor(colour);
    label.horizontalAlign = align;
    label.verticalAlign = platform::ui::VerticalAlign::Middle;
    // One line unless the caller turns wrapping on through the returned label, as StoryGraph does
    // for its empty message.
    label.wrap = false;
    label.SetText(std::move(text));
    return label;
}

}  // namespace galewright::ui::summary
