/*
 * Scrolls by shifting the content's anchoredPosition, then pulls the content back if a gap would
 * show. Dragging and the wheel both go through ScrollBy, which ends in Clamp, and Layout clamps
 * too. Edges are compared in canvas units and divided by the frame's scale before they change the
 * position; y grows upwards.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>

namespace galewright::platform::ui {

void ScrollView::PointerDrag(Vec2 canvasPoint) {
    const float scale = Frame().scale;
    if (scale > 0.0f) ScrollBy((canvasPoint - _lastPointer) * (1.0f / scale));
    // Updated even when the scale is not positive, so a later drag does not jump by the skipped
    // distance.
    _lastPointer = canvasPoint;
}

bool ScrollView::Wheel(float delta) {
    // Turning the wheel away from the player shows what is above.
    ScrollBy({0.0f, -delta * wheelStep});
    return true;
}

void ScrollView::Layout() {
    Clamp();
}

void ScrollView::ScrollBy(Vec2 offset) {
    Widget* content = Content();
    if (!content) return;
    auto& t = content->Transform();
    if (horizontal) t.anchoredPosition.x += offset.x;
    if (vertical) t.anchoredPosition.y += offset.y;
    Clamp();
}

float ScrollView::VerticalPosition() const {
    const Widget* content = Content();
    if (!content) return 0.0f;
    const Rect view = LocalRect();
    const Rect inner = content->CanvasRect();
    const Rect outer = CanvasRect();
    const float range = inner.height - outer.height;
    if (range <= 0.0f || view.height <= 0.0f) return 0.0f;
    // With a view from 0 to 100 and content from -150 to 150, the range is 200 and (100 - 150) /
    // -200 gives 0.25.
    return std::clamp(((outer.y + outer.height) - (inner.y + inner.height)) / -range, 0.0f, 1.0f);
}

void ScrollView::Clamp() {
    Widget* content = Content();
    if (!content) return;
    const float scale = Frame().scale;
    if (scale <= 0.0f) return;
    const Rect view = CanvasRect();
    const Rect inner = content->CanvasRect();
    auto& t = content->Transform();
    // Content smaller than the view sticks to the top-left; larger content
    // may move only until its far edge meets the view's edge.
    if (inner.height <= view.height) {
        t.anchoredPosition.y += ((view.y + view.height) - (inner.y + inner.height)) / scale;
    } else {
        const float top = inner.y + inner.height;
        const float bottom = inner.y;
        // If the view's top is 100 and the content's top 80, a scale of 2 moves it up by 10.
        // Taller content cannot leave a gap at both ends, so one correction is enough.
        if (top < view.y + view.height) {
            t.anchoredPosition.y += (view.y + view.height - top) / scale;
        } else if (bottom > view.y) {
            t.anchoredPosition.y -= (bottom - view.y) / scale;
        }
    }
    // Runs even when horizontal scrolling is off, so narrow content is still held to the left
    // edge.
    if (inner.width <= view.width) {
        t.anchoredPosition.x += (view.x - inner.x) / scale;
    } else {
        const float left = inner.x;
        const float right = inner.x + inner.width;
        if (left > view.x) {
            t.anchoredPosition.x -= (left - view.x) / scale;
        } else if (right < view.x + view.width) {
            t.anchoredPosition.x += (view.x + view.width - right) / scale;
        }
    }
}

}  // namespace galewright::platform::ui
