#pragma once

#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Widget.h"

namespace galewright::platform::ui {

// How an image shows less than all of itself as its fill amount drops.
enum class FillMethod { None, Horizontal, Vertical, Radial };

// Which edge a fill starts from: Horizontal fills from Left or Right,
// Vertical from Bottom or Top, Radial from the top, clockwise (or not).
enum class FillOrigin { Left, Right, Bottom, Top };

// A vertex of the visible part of an image: its position in the image's
// local rectangle and its texture coordinate (0..1, v down the picture).
struct FillVertex {
    Vec2 position;
    Vec2 uv;
};

// A picture (a sprite by resource path) or a plain coloured rectangle when
// it has none, tinted by its colour, optionally only partly filled.
class Image : public Widget {
  public:
    using Widget::Widget;

    // The type as prefabs write it.
    static constexpr std::string_view kTypeName = "Image";
    [[nodiscard]] std::string_view TypeName() const override { return kTypeName; }
    [[nodiscard]] bool RaycastTarget() const override { return raycastTarget; }

    // The fill amount, 0..1.
    [[nodiscard]] float FillAmount() const { return _fillAmount; }
    // Sets the fill amount; values outside 0..1 saturate.
    void SetFillAmount(float amount);

    // The visible part of the image as a fan of vertices around the first
    // one (a quad for no, horizontal or vertical fill; empty at fill 0).
    [[nodiscard]] std::vector<FillVertex> FillShape() const { return FillShape(LocalRect()); }
    // The same for the image's local rectangle already worked out.
    [[nodiscard]] std::vector<FillVertex> FillShape(const Rect& local) const;

    // The sprite's resource path ("Sprites/UI/TurnLeft"); empty for a plain
    // rectangle.
    std::string sprite;
    // The tint (or the colour of a plain rectangle).
    Color color;
    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Left;
    // For radial fill: the fill runs clockwise from the top.
    bool clockwise = true;
    // Whether a pointer landing on it stops here.
    bool raycastTarget = true;

  private:
    float _fillAmount = 1.0f;
};

}  // namespace galewright::platform::ui
