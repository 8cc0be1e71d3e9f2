/*
 * Turns a side of a button into the offset from its pivot where lines attach.
 */
#include "ui/skilltree/LineDirection.h"

namespace galewright::ui::skilltree {

platform::ui::Vec2 AttachOffset(LineDirection side, const platform::ui::Rect& local) {
    // South and West mirror the maximum corner, so the rectangle has to be centred on its pivot:
    // with a maximum of (40, 30), North gives (0, 30) and West (-40, 0).
    const platform::ui::Vec2 max = local.Max();
    switch (side) {
        case LineDirection::North:
            return {0.0f, max.y};
        case LineDirection::South:
            return {0.0f, -max.y};
        case LineDirection::East:
            return {max.x, 0.0f};
        case LineDirection::West:
            return {-max.x, 0.0f};
    }
    return {};
}

}  // namespace galewright::ui::skilltree
