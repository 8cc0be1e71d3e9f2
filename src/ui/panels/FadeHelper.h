#pragma once

#include <functional>

#include "platform/ui/Geometry.h"

namespace galewright::platform::ui {
class Widget;
}

namespace galewright::ui {

struct UiContext;

// The three timed effects the screens share. Each runs as a per-frame
// routine hosted by a widget: its first step runs at once, the next ones
// after every rendered frame, measured on the clock's rendered time. If the
// host is hidden or destroyed first, the routine ends with it and the
// callback is not called. The widget that is faded or moved must be the host
// or lie under it, so that it lives as long as the routine.
class FadeHelper {
  public:
    // Fades a group in over duration seconds, then waits delay seconds, then
    // calls back. The last alpha set is that of the last frame inside the
    // duration.
    static void FadeInGroup(const UiContext& ui, platform::ui::Widget& group,
                            platform::ui::Widget& host, float delay, float duration,
                            std::function<void()> done = {});

    // Waits delay seconds, then fades the widget's own opacity out over
    // duration seconds, then calls back with the widget.
    static void FadeCanvasDelay(const UiContext& ui, platform::ui::Widget& widget,
                                platform::ui::Widget& host, float delay, float duration,
                                std::function<void(platform::ui::Widget&)> done = {});

    // For duration seconds pins the widget to the screen point of a world
    // position, raised by a share of offset (reference units) that grows from
    // 0 to 1 over the time, then calls back with the widget. The point is
    // worked out again every frame, so the widget follows the map when the
    // camera moves.
    static void FadeFloatText(const UiContext& ui, platform::ui::Widget& widget,
                              platform::ui::Widget& host, platform::ui::Vec2 worldStart,
                              float offset, float duration,
                              std::function<void(platform::ui::Widget&)> done = {});
};

}  // namespace galewright::ui
