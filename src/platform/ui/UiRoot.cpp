#include "platform/ui/UiRoot.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"

namespace galewright::platform::ui {

namespace {

Widget& AddLayer(Widget& root, std::string name) {
    auto& layer = root.Emplace<Widget>(std::move(name));
    auto& t = layer.Transform();
    t.anchorMin = {0.0f, 0.0f};
    t.anchorMax = {1.0f, 1.0f};
    t.sizeDelta = {0.0f, 0.0f};
    return layer;
}

ScrollView* EnclosingScrollView(const Widget& widget) {
    for (Widget* w = widget.Parent(); w; w = w->Parent()) {
        if (auto* view = dynamic_cast<ScrollView*>(w)) return view;
    }
    return nullptr;
}

// The first widget from the hit one upwards that reacts to pointers.
Widget* Handler(Widget* hit) {
    for (Widget* w = hit; w; w = w->Parent()) {
        if (w->HandlesPointer() && w->GroupInteractable()) return w;
    }
    return nullptr;
}

void HitSubtree(const Widget& widget, const Placement& placed, Vec2 point, Widget*& best) {
    for (const auto& child : widget.Children()) {
        if (!child->ActiveSelf() || child->Destroyed() || !child->GroupInteractable()) continue;
        const Placement childPlaced = child->PlacedIn(placed);
        if (child->RaycastTarget() && UiRoot::InHitArea(*child, childPlaced, point)) {
            best = child.get();
        }
        // What a scroll view clips away cannot be hit either.
        if (child->ClipsChildren() && !childPlaced.Contains(point)) continue;
        HitSubtree(*child, childPlaced, point, best);
    }
}

}  // namespace

UiRoot::UiRoot() : _root(std::make_unique<Widget>("Canvas")) {
    auto& t = _root->Transform();
    t.pivot = {0.0f, 0.0f};
    t.anchoredPosition = {0.0f, 0.0f};
    t.sizeDelta = kReferenceSize;
    _screenLayer = &AddLayer(*_root, "Screen");
    _dialogLayer = &AddLayer(*_root, "Dialogs");
}

UiRoot::~UiRoot() {
    Focus(nullptr);
}

void UiRoot::Focus(TextField* field) {
    if (field == _focused) {
        // Focus given back while the field lets go (a refused Enter) holds.
        if (field) field->SetFocused(true);
        return;
    }
    if (_focused) _focused->SetFocused(false);
    if (field) field->SetFocused(true);
    // Text input stays on when focus passes straight from field to field.
    if (_device && !field) _device->StopTextInput();
    if (_device && field && !_focused) _device->StartTextInput();
    _focused = field;
}

void UiRoot::SetScreenSize(Vec2 pixels) {
    if (pixels.x <= 0.0f || pixels.y <= 0.0f) return;
    _screen = pixels;
    // The reference layout lies along the window, its long side on the
    // window's long side: a phone held upright shows the HUD, the panels and
    // their text as large as one held sideways would.
    const float longSide = std::max(pixels.x, pixels.y);
    const float shortSide = std::min(pixels.x, pixels.y);
    const float fitted =
        std::min(longSide / kReferenceSize.x, shortSide / kReferenceSize.y) * _interfaceScale;
    // The canvas still keeps the room the layouts are made to hold on each side.
    _scale = std::min({fitted, pixels.x / kSmallestCanvas.x, pixels.y / kSmallestCanvas.y});
    // The canvas spans the whole window, so edge-anchored widgets reach the
    // window's edges whatever its shape.
    _root->Transform().sizeDelta = pixels * (1.0f / _scale);
}

void UiRoot::SetInterfaceScale(float scale) {
    // A damaged preference may hold anything; NaN falls back to 1.
    if (std::isnan(scale)) scale = 1.0f;
    const float clamped = std::clamp(scale, kMinInterfaceScale, kMaxInterfaceScale);
    if (clamped == _interfaceScale) return;
    _interfaceScale = clamped;
    SetScreenSize(_screen);
}

Vec2 UiRoot::ScreenToCanvas(Vec2 pixel) const {
    return {pixel.x / _scale, (_screen.y - pixel.y) / _scale};
}

Vec2 UiRoot::CanvasToScreen(Vec2 canvas) const {
    return {canvas.x * _scale, _screen.y - canvas.y * _scale};
}

Rect UiRoot::CanvasToScreen(const Rect& canvas) const {
    const Vec2 topLeft = CanvasToScreen(Vec2{canvas.x, canvas.y + canvas.height});
    return {topLeft.x, topLeft.y, canvas.width * _scale, canvas.height * _scale};
}

void UiRoot::PlaceAtWorld(Widget& widget, const ICamera& camera, Vec2 world) const {
    widget.SetCanvasPosition(ScreenToCanvas(camera.WorldToScreen(world)));
}

bool UiRoot::InHitArea(const Widget& widget, Vec2 canvasPoint) {
    return InHitArea(widget, widget.Placed(), canvasPoint);
}

bool UiRoot::InHitArea(const Widget& widget, const Placement& placed, Vec2 canvasPoint) {
    // Local units are reference units before any scale, so the minimum
    // applies to them directly.
    Rect r = placed.local;
    if (widget.HandlesPointer()) {
        if (r.width < kMinTouchTarget) {
            r.x -= (kMinTouchTarget - r.width) / 2.0f;
            r.width = kMinTouchTarget;
        }
        if (r.height < kMinTouchTarget) {
            r.y -= (kMinTouchTarget - r.height) / 2.0f;
            r.height = kMinTouchTarget;
        }
    }
    return r.Contains(placed.frame.ToLocal(canvasPoint));
}

Widget* UiRoot::HitTest(Vec2 pixel) const {
    Widget* best = nullptr;
    HitSubtree(*_root, _root->Placed(), ScreenToCanvas(pixel), best);
    return best;
}

Widget* UiRoot::PressTarget(Vec2 pixel) const {
    Widget* hit = HitTest(pixel);
    return hit ? Handler(hit) : nullptr;
}

void UiRoot::Update() {
    // A hidden or removed field can be typed into no more.
    if (_focused && (!_focused->ActiveInHierarchy() || !_focused->Focused())) Focus(nullptr);
    std::erase_if(_pressed, [](const auto& entry) { return entry.second.widget->Destroyed(); });
    _navigator.ForgetDestroyed();
    _root->RemoveDestroyed();
    // A window turned on its side since the last frame turns the pages too.
    _root->SetPortrait(Portrait());
    _root->Layout();
    _root->Visit([](Widget& w) { w.Layout(); });
    _navigator.Refresh();
}

bool UiRoot::OnPointer(const input::PointerEvent& event) {
    const Vec2 point = ScreenToCanvas({event.x, event.y});
    const auto pressed = _pressed.find(event.pointer);
    Widget* held = pressed != _pressed.end() && !pressed->second.widget->Destroyed()
                       ? pressed->second.widget
                       : nullptr;
    switch (event.phase) {
        case input::PointerPhase::Down: {
            // Back to the pointer: a ring left where the keys put it would mislead.
            _navigator.Hide();
            if (event.button != 0) return HitTest({event.x, event.y}) != nullptr;
            Widget* hit = HitTest({event.x, event.y});
            // A click anywhere but on a field takes the focus away.
            Widget* handler = hit ? Handler(hit) : nullptr;
            Focus(dynamic_cast<TextField*>(handler));
            if (!hit) return false;
            if (handler) {
                _pressed[event.pointer] = {handler, point};
                handler->PointerDown(point);
            }
            // A panel under the pointer keeps it from the map even when no
            // widget of it reacts.
            return true;
        }
        case input::PointerPhase::Move: {
            if (!held) return false;
            if (held->PassesDragToScroll()) {
                const Vec2 start = pressed->second.start;
                const float moved = std::hypot(point.x - start.x, point.y - start.y);
                ScrollView* view = EnclosingScrollView(*held);
                if (view && moved > kScrollSlop * held->Frame().scale) {
                    // A list of buttons must still scroll under a finger: the
                    // press is cancelled (no click) and the view takes over.
                    held->PointerUp(point, false);
                    pressed->second.widget = view;
                    view->PointerDown(start);
                    held = view;
                }
            }
            held->PointerDrag(point);
            return true;
        }
        case input::PointerPhase::Up: {
            if (pressed == _pressed.end()) return false;
            _pressed.erase(pressed);
            if (!held) return true;
            const bool inside = held->ActiveInHierarchy() && InHitArea(*held, point);
            held->PointerUp(point, inside);
            return true;
        }
    }
    return false;
}

bool UiRoot::OnKey(const input::KeyEvent& event) {
    if (!_focused) return _navigator.OnKey(event);
    // Tab, Up and Down leave a field for the next control; Left and Right
    // stay in it for the caret.
    const bool leaves = event.key == input::Key::Tab || event.key == input::Key::Up ||
                        event.key == input::Key::Down;
    if (event.down && leaves && _navigator.OnKey(event)) return true;
    const bool editing = _focused->Key(event);
    // Enter leaves the field.
    if (_focused && !_focused->Focused()) Focus(nullptr);
    // Letters typed into a field must not also steer; only Escape and the
    // window's full-screen key get past.
    return editing || (event.key != input::Key::Escape && event.key != input::Key::F11);
}

bool UiRoot::OnPad(const input::PadEvent& event) {
    return _navigator.OnPad(event);
}

bool UiRoot::OnText(const input::TextEvent& event) {
    if (!_focused) return false;
    _focused->Type(event.text);
    return true;
}

bool UiRoot::OnWheel(const input::WheelEvent& event) {
    for (Widget* w = HitTest({event.x, event.y}); w; w = w->Parent()) {
        if (w->Wheel(event.delta)) return true;
    }
    return false;
}

}  // namespace galewright::platform::ui
