#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "platform/IDevice.h"
#include "platform/input/IInputListener.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/ICamera.h"
#include "platform/ui/Widget.h"

namespace galewright::platform::ui {

class TextField;

// The top of the widget tree and its link to the window: it scales the
// 1280×720 reference layout to fit the window, converts between window
// pixels and canvas units, routes pointers to the topmost widget that takes
// them, keeps the text field that has focus (it gets the keys and the typed
// text) and the keyboard's and the game controller's focus over the controls,
// and runs the layout and clean-up passes once a frame.
//
// The tree has two layers under the root: Screen (the HUD and panels) and,
// drawn over it, Dialogs.
class UiRoot final : public input::IInputListener {
  public:
    // The size layouts are authored for.
    static constexpr Vec2 kReferenceSize{1280.0f, 720.0f};
    // The smallest side a pointer target answers to, in reference units, so
    // small buttons stay easy to hit with a finger.
    static constexpr float kMinTouchTarget = 44.0f;
    // How far (reference units) a finger on a button inside a scroll view
    // moves before it scrolls the view instead of pressing the button.
    static constexpr float kScrollSlop = 12.0f;

    UiRoot();
    ~UiRoot() override;
    UiRoot(const UiRoot&) = delete;
    UiRoot& operator=(const UiRoot&) = delete;

    // The range of the player's interface scale, and its steps.
    static constexpr float kMinInterfaceScale = 0.75f;
    static constexpr float kMaxInterfaceScale = 1.5f;
    static constexpr float kInterfaceScaleStep = 0.25f;
    // The least room the canvas keeps, in reference units: the reference
    // size at the largest interface scale, which every layout holds. A
    // narrow window (a phone held upright) gets no larger scale than leaves it.
    static constexpr Vec2 kSmallestCanvas{kReferenceSize.x / kMaxInterfaceScale,
                                          kReferenceSize.y / kMaxInterfaceScale};

    // Follows the window's drawable size in pixels.
    void SetScreenSize(Vec2 pixels);
    // Grows or shrinks every panel, button and text by the player's choice
    // (kept within its range); the map is not part of the tree.
    void SetInterfaceScale(float scale);
    // The player's interface scale, 1 for the layout as authored.
    [[nodiscard]] float InterfaceScale() const { return _interfaceScale; }
    // The window's drawable size in pixels.
    [[nodiscard]] Vec2 ScreenSize() const { return _screen; }
    // Whether the window is taller than wide, so that pages with an
    // arrangement for it (a phone held upright) use that one.
    [[nodiscard]] bool Portrait() const { return _screen.y > _screen.x; }
    // Pixels per reference unit: the reference layout scaled to fit with its
    // long side along the window's, times the interface scale, and no more
    // than leaves the canvas its smallest size.
    [[nodiscard]] float Scale() const { return _scale; }
    // The window's size in reference units (at the interface scale of 1 in
    // a landscape window, at least the reference size on one side; the other
    // side shows more when the aspect differs, and a larger interface scale
    // or a portrait window leaves less, never under kSmallestCanvas).
    [[nodiscard]] Vec2 CanvasSize() const { return _root->Transform().sizeDelta; }

    // The root widget; its children are the layers.
    [[nodiscard]] Widget& Root() { return *_root; }
    // The root widget.
    [[nodiscard]] const Widget& Root() const { return *_root; }
    // The layer for the HUD and the panels.
    [[nodiscard]] Widget& Screen() { return *_screenLayer; }
    // The layer drawn over everything else.
    [[nodiscard]] Widget& Dialogs() { return *_dialogLayer; }

    // A window pixel (y down) in canvas units (y up).
    [[nodiscard]] Vec2 ScreenToCanvas(Vec2 pixel) const;
    // A canvas point in window pixels.
    [[nodiscard]] Vec2 CanvasToScreen(Vec2 canvas) const;
    // A canvas rectangle as a window rectangle (x, y its top-left pixel).
    [[nodiscard]] Rect CanvasToScreen(const Rect& canvas) const;
    // Puts a widget's pivot on a window pixel.
    void SetScreenPosition(Widget& widget, Vec2 pixel) const {
        widget.SetCanvasPosition(ScreenToCanvas(pixel));
    }
    // Puts a widget's pivot on the screen point of a world position.
    void PlaceAtWorld(Widget& widget, const ICamera& camera, Vec2 world) const;

    // The topmost live widget that a pointer at a window pixel lands on, or
    // nothing when it lands on no widget that stops pointers.
    [[nodiscard]] Widget* HitTest(Vec2 pixel) const;
    // The widget a press at a window pixel would go to (the first that reacts
    // from the hit one up), or nothing.
    [[nodiscard]] Widget* PressTarget(Vec2 pixel) const;
    // Whether a canvas point is on the area in which a widget takes pointers:
    // its own rectangle, grown to the minimum touch target for widgets that react.
    [[nodiscard]] static bool InHitArea(const Widget& widget, Vec2 canvasPoint);
    // The same for a widget already placed by a pass over the tree.
    [[nodiscard]] static bool InHitArea(const Widget& widget, const Placement& placed,
                                        Vec2 canvasPoint);

    // Lays out every widget and frees destroyed ones; call once a frame
    // before input and drawing.
    void Update();

    // The device asked for typed text while a field has focus; may be null.
    void SetDevice(IDevice* device) { _device = device; }
    // The text field with focus, or nothing.
    [[nodiscard]] TextField* FocusedField() const { return _focused; }
    // Moves focus to a field (nothing takes it away), telling the device.
    void Focus(TextField* field);

    // The focus that keys and the pad move over the controls.
    [[nodiscard]] FocusNavigator& Navigator() { return _navigator; }
    // The focus that keys and the pad move over the controls.
    [[nodiscard]] const FocusNavigator& Navigator() const { return _navigator; }

    bool OnPointer(const input::PointerEvent& event) override;
    bool OnWheel(const input::WheelEvent& event) override;
    bool OnKey(const input::KeyEvent& event) override;
    bool OnText(const input::TextEvent& event) override;
    bool OnPad(const input::PadEvent& event) override;

  private:
    std::unique_ptr<Widget> _root;
    Widget* _screenLayer;
    Widget* _dialogLayer;
    Vec2 _screen = kReferenceSize;
    float _scale = 1.0f;
    float _interfaceScale = 1.0f;
    struct Press {
        Widget* widget;
        Vec2 start;  // canvas point where the pointer went down
    };
    // What each pointer went down on.
    std::map<std::int64_t, Press> _pressed;
    TextField* _focused = nullptr;
    IDevice* _device = nullptr;
    FocusNavigator _navigator{*this};
};

}  // namespace galewright::platform::ui
