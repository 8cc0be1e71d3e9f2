#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Widget.h"

namespace galewright::ui::summary {

// The look the story's graphs and map share with the report around them:
// its panel blues, its caption colour and a colour for each category of
// storm, cool for the weak ones and hotter with every category.
class StoryStyle {
  public:
    static constexpr platform::ui::Color kPlate{0x0A, 0x1A, 0x2B, 0xFF};
    static constexpr platform::ui::Color kText{0xF4, 0xF7, 0xFB, 0xFF};
    static constexpr platform::ui::Color kCaption{0x9C, 0xC9, 0xD8, 0xFF};
    static constexpr platform::ui::Color kAxis{0x6F, 0x95, 0xAD, 0xFF};
    static constexpr platform::ui::Color kGrid{0xFF, 0xFF, 0xFF, 0x1F};
    static constexpr platform::ui::Color kDeaths{0xFF, 0x6B, 0x6B, 0xFF};
    static constexpr platform::ui::Color kFlood{0x4F, 0xA8, 0xFF, 0xFF};
    static constexpr platform::ui::Color kStructure{0xFF, 0xA9, 0x4D, 0xFF};

    // The colour of a category band (0 the weakest, as HurricaneManager's
    // bands are numbered); the strongest colour past the table's end.
    [[nodiscard]] static platform::ui::Color Band(std::size_t band);
    // The band of a strength among so many: each whole number of strength is
    // one, as the storm's model counts them.
    [[nodiscard]] static std::size_t BandOf(float strength, std::size_t bands);
    // A band's name short enough for a legend: "TD", "TS", "Cat 3".
    [[nodiscard]] static std::string ShortName(std::string_view status);

    // A number in few characters, rounded to what a glance reads: 950,
    // "12.5k", "3.4M", "1.2B".
    [[nodiscard]] static std::string Compact(double value);
    // Game time as minutes and seconds: "2:05".
    [[nodiscard]] static std::string Clock(double seconds);
    // A round step near range / wanted (1, 2, 2.5 or 5 times a power of ten).
    [[nodiscard]] static double NiceStep(double range, int wanted);
    // A round step of game time near range / wanted, in seconds.
    [[nodiscard]] static double NiceTimeStep(double seconds, int wanted);

    // Places a new child of the parent at a rectangle measured from the
    // parent's bottom-left corner (reference units).
    template <typename T>
    static T& Place(platform::ui::Widget& parent, std::string name,
                    const platform::ui::Rect& rect) {
        T& widget = parent.Emplace<T>(std::move(name));
        auto& t = widget.Transform();
        t.anchorMin = {0.0f, 0.0f};
        t.anchorMax = {0.0f, 0.0f};
        t.pivot = {0.0f, 0.0f};
        t.anchoredPosition = {rect.x, rect.y};
        t.sizeDelta = {rect.width, rect.height};
        return widget;
    }
    // A plain rectangle of colour that lets pointers through.
    static platform::ui::Image& Fill(platform::ui::Widget& parent, std::string name,
                                     const platform::ui::Rect& rect, platform::ui::Color colour);
    // A one-line label in the report's fonts.
    static platform::ui::Label& Text(platform::ui::Widget& parent, std::string name,
                                     const platform::ui::Rect& rect, std::string text, float size,
                                     platform::ui::Color colour,
                                     platform::ui::HorizontalAlign align, bool bold = false);
};

}  // namespace galewright::ui::summary
