#pragma once

#include <cstdint>

#include "platform/ui/Geometry.h"

namespace galewright::ui::skilltree {

// The side of a skill button where lines attach: lines from its
// prerequisites come in on one side, lines to the skills that need it leave
// from another.
enum class LineDirection : std::int32_t { North = 0, South = 1, East = 2, West = 3 };

// How far the middle of a side lies from the pivot, given the button's own
// rectangle around its pivot: its maximum corner taken along one axis.
[[nodiscard]] platform::ui::Vec2 AttachOffset(LineDirection side, const platform::ui::Rect& local);

}  // namespace galewright::ui::skilltree
