#pragma once

// A player without a mouse: keys pressed through the window's input chain
// (the widgets first, then the keyboard state the scenes read), and where
// the focus ring is, for tests that play a page or a panel by keys alone.
#include <string>
#include <vector>

#include "platform/input/InputRouter.h"
#include "platform/input/KeyState.h"
#include "platform/ui/UiRoot.h"

namespace galewright::testing {

class FocusKeys {
  public:
    // Keys for a tree and the keyboard state beside it; both outlive it.
    FocusKeys(platform::ui::UiRoot& root, platform::input::KeyState& keys) : _root(root) {
        _input.Add(root);
        _input.Add(keys);
    }

    // Presses and releases a key; true when the widgets used the press.
    bool Press(platform::input::Key key, bool shift = false) {
        const bool used = _input.OnKey({key, true, false, shift});
        _input.OnKey({key, false, false, shift});
        return used;
    }
    // The control the ring is on, or nothing.
    [[nodiscard]] platform::ui::Widget* Focused() const { return _root.Navigator().Focused(); }
    // Whether the ring is on a control inside a widget.
    [[nodiscard]] bool FocusIn(const platform::ui::Widget& panel) const {
        for (const platform::ui::Widget* w = Focused(); w != nullptr; w = w->Parent()) {
            if (w == &panel) return true;
        }
        return false;
    }
    // Presses Tab until the control has the ring; false after a whole round
    // without it.
    bool TabTo(const platform::ui::Widget& control) {
        const std::size_t round = _root.Navigator().Controls().size() + 1;
        for (std::size_t i = 0; i < round && Focused() != &control; ++i) {
            Press(platform::input::Key::Tab);
        }
        return Focused() == &control;
    }
    // The controls one round of Tab visits, starting with the focused one
    // (the first control when the ring is hidden).
    std::vector<platform::ui::Widget*> Round() {
        std::vector<platform::ui::Widget*> seen;
        if (Focused() == nullptr) Press(platform::input::Key::Tab);
        const platform::ui::Widget* start = Focused();
        if (start == nullptr) return seen;
        do {
            seen.push_back(Focused());
            Press(platform::input::Key::Tab);
        } while (Focused() != start && seen.size() < kLongestRound);
        return seen;
    }
    // The names of the controls the ring may rest on now, in its order.
    [[nodiscard]] std::vector<std::string> ControlNames() const {
        std::vector<std::string> names;
        for (const platform::ui::Widget* w : _root.Navigator().Controls()) {
            names.push_back(w->Name());
        }
        return names;
    }

  private:
    // More controls than any page has: a round that long never came back.
    static constexpr std::size_t kLongestRound = 200;

    platform::ui::UiRoot& _root;
    platform::input::InputRouter _input;
};

}  // namespace galewright::testing
