#pragma once

#include <vector>

#include "platform/input/InputEvents.h"

namespace galewright::platform::ui {

class UiRoot;
class Widget;

// Play without a mouse: a visible focus that the keyboard (arrow keys, Tab
// and Shift+Tab, Enter or Space) and a game controller (the d-pad or the
// left stick, A) move over the controls and use as a click would.
//
// The focus only rests on a control a click could reach now: shown, inside
// the window and not covered by a panel over it. So a panel that opens over a
// page takes the focus with it, and it comes back to the page when the panel
// closes. The ring shows once the player uses a key or the pad and hides on a
// pointer press; while it shows and the focus is lost, the first control
// takes it, and keeps it while a page slides or fades in, until the player
// moves it.
class FocusNavigator {
  public:
    // Which way a key or the pad moves the focus.
    enum class Move { Next, Previous, Up, Down, Left, Right };
    // Frames the focus follows the first control of a page still settling.
    static constexpr int kSettleFrames = 45;
    // How many steps a slider's range takes under the arrow keys.
    static constexpr float kSliderSteps = 20.0f;

    // A navigator over the tree of a root, which must outlive it.
    explicit FocusNavigator(UiRoot& root) : _root(root) {}

    // The control the ring is drawn around; nothing while the ring is hidden.
    [[nodiscard]] Widget* Focused() const { return _visible ? _focus : nullptr; }
    // True while the ring shows.
    [[nodiscard]] bool Visible() const { return _visible; }

    // While a game is played the arrow keys and Space belong to it (steering
    // and the pause): only Tab, Enter and the pad then move and use the focus.
    void SetGameKeys(bool gameKeys) { _gameKeys = gameKeys; }
    // Whether the game has the arrow keys and Space now.
    [[nodiscard]] bool GameKeys() const { return _gameKeys; }

    // A key going down moves or uses the focus; true when it did. Keys going
    // up always pass, so a key held before a panel opened is let go.
    bool OnKey(const input::KeyEvent& event);
    // The same for a game controller's button.
    bool OnPad(const input::PadEvent& event);

    // Moves the focus; a first move shows the ring on the first control (the
    // last for Previous) instead. False when no control can take it.
    bool Navigate(Move move);
    // Uses the focused control as a click on it would; false when the ring
    // is hidden or nothing has focus.
    bool Activate();
    // Puts the focus (and the ring) on a control, or takes it away.
    void FocusOn(Widget* control);
    // Hides the ring: the player went back to the pointer.
    void Hide();

    // The controls the focus may rest on now, in reading order: top to
    // bottom, and left to right along a row.
    [[nodiscard]] std::vector<Widget*> Controls() const;
    // Whether the focus may rest on a widget now: a focusable control inside
    // the window that a click would reach.
    [[nodiscard]] bool Reachable(const Widget& widget) const;

    // Forgets a focused control that was destroyed; the root calls it before
    // the tree frees destroyed widgets.
    void ForgetDestroyed();
    // Keeps the focus on a control the player can use; the root calls it
    // once a frame after the layout.
    void Refresh();

  private:
    // The control a directional move lands on, or nothing.
    [[nodiscard]] Widget* Nearest(const std::vector<Widget*>& controls, Move move) const;
    // Sets the focus without ending a page's settling.
    void SetFocus(Widget* control);

    UiRoot& _root;
    Widget* _focus = nullptr;
    bool _visible = false;
    bool _gameKeys = false;
    int _settling = 0;
};

}  // namespace galewright::platform::ui
