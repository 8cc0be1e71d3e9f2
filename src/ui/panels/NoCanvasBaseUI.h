#pragma once

#include "platform/ui/Widget.h"

namespace galewright::ui {

// The show/hide behaviour of BaseUI for pieces of a screen that are not
// panels of their own (a page inside a panel, a box of the HUD). Only Toggle
// may be changed by a subclass.
class NoCanvasBaseUI {
  public:
    // The widget that is shown and hidden; it belongs to the tree.
    explicit NoCanvasBaseUI(platform::ui::Widget& root) : _root(root) {}
    virtual ~NoCanvasBaseUI() = default;
    NoCanvasBaseUI(const NoCanvasBaseUI&) = delete;
    NoCanvasBaseUI& operator=(const NoCanvasBaseUI&) = delete;

    // Shows the widget if hidden, hides it if shown.
    virtual void Toggle() { _root.SetActive(!_root.ActiveSelf()); }
    // Hides the widget.
    void Hide() { _root.SetActive(false); }
    // Shows the widget.
    void Show() { _root.SetActive(true); }
    // Whether the widget is switched on.
    [[nodiscard]] bool IsShown() const { return _root.ActiveSelf(); }
    // The widget shown and hidden.
    [[nodiscard]] platform::ui::Widget& Root() const { return _root; }

  private:
    platform::ui::Widget& _root;
};

}  // namespace galewright::ui
