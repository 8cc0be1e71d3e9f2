/*
 * Moves a focus over the controls by key or pad, and uses the focused one by sending it pointer
 * events or, for a text field, the root's text focus. OnKey and OnPad hand events to Navigate or
 * Activate. Navigate asks Controls for a new list on each move, so no layout is kept that could go
 * stale. Refresh and ForgetDestroyed repair the focus when the tree changes under it. All of them
 * work on the same focus pointer, ring visibility and settling countdown.
 */
#include "platform/ui/FocusNavigator.h"

#include <algorithm>
#include <limits>

#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiRoot.h"

namespace galewright::platform::ui {

namespace {

using Move = FocusNavigator::Move;

// The focusable controls under a widget, skipping what is hidden or switched
// off as a whole.
void Collect(const Widget& widget, std::vector<Widget*>& out) {
    for (const auto& child : widget.Children()) {
        // Skipping a child skips its whole subtree, since the recursion below is not reached.
        if (!child->ActiveSelf() || child->Destroyed() || !child->GroupInteractable()) continue;
        if (child->Focusable()) out.push_back(child.get());
        Collect(*child, out);
    }
}

// How far apart two spans lie along one axis; 0 when they overlap.
float Gap(float start, float length, float otherStart, float otherLength) {
    // Spans 0..10 and 15..20 give 15 - 10 = 5; for overlapping spans both differences are zero or
    // less, so the 0 wins.
    return std::max({0.0f, otherStart - (start + length), start - (otherStart + otherLength)});
}

// A move of the arrow keys along a slider's length changes its value instead.
bool StepSlider(Slider& slider, Move move) {
    const bool up = slider.vertical ? move == Move::Up : move == Move::Right;
    const bool down = slider.vertical ? move == Move::Down : move == Move::Left;
    // A move across the slider, or Next and Previous, is left to Navigate to shift the focus.
    if (!up && !down) return false;
    // A range of 0..1 moves by 0.05 a press.
    const float step = slider.wholeNumbers
                           ? 1.0f
                           : (slider.MaxValue() - slider.MinValue()) / FocusNavigator::kSliderSteps;
    slider.SetValue(slider.Value() + (up ? step : -step));
    // True whatever value the slider ends up with, so a move along its length never carries the
    // focus away, even at an end.
    return true;
}

}  // namespace

bool FocusNavigator::Reachable(const Widget& widget) const {
    // These flags are tested first, so the press lookups below run only for a control that could
    // take the focus at all.
    if (widget.Destroyed() || !widget.Focusable() || !widget.ActiveInHierarchy() ||
        !widget.GroupInteractable()) {
        return false;
    }
    const Rect rect = widget.CanvasRect();
    const Vec2 canvas = _root.CanvasSize();
    const Rect window{0.0f, 0.0f, canvas.x, canvas.y};
    // The middle first; a badge over it may still leave a corner to click.
    constexpr Vec2 kProbes[] = {
        {0.5f, 0.5f}, {0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};
    for (const Vec2 probe : kProbes) {
        const Vec2 point{rect.x + rect.width * probe.x, rect.y + rect.height * probe.y};
        // A control partly outside the window can still qualify through a probe point that lies
        // inside.
        if (!window.Contains(point)) continue;
        // The press must land on this very widget; a point where a cover or a child takes the
        // press does not count.
        if (_root.PressTarget(_root.CanvasToScreen(point)) == &widget) return true;
    }
    return false;
}

std::vector<Widget*> FocusNavigator::Controls() const {
    std::vector<Widget*> found;
    Collect(_root.Root(), found);
    struct Placed {
        Widget* widget;
        Rect rect;
    };
    std::vector<Placed> placed;
    for (Widget* widget : found) {
        if (Reachable(*widget)) placed.push_back({widget, widget->CanvasRect()});
    }
    // Canvas y grows upwards, so the larger middle comes first.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return a.rect.Center().y > b.rect.Center().y;
    });
    // A row is every control whose middle lies within the height of the
    // highest one not yet in a row; each row reads left to right.
    std::vector<Widget*> ordered;
    ordered.reserve(placed.size());
    for (auto rowStart = placed.begin(); rowStart != placed.end();) {
        const Rect& top = rowStart->rect;
        // top.y is the bottom edge of the row's highest control. With y 100 and height 40, a
        // control whose middle is at 105 joins the row and one at 95 starts the next. The search
        // has to finish before the sort below, which may move another control into the element
        // that top refers to.
        const auto rowEnd = std::find_if(
            rowStart, placed.end(), [&top](const Placed& p) { return p.rect.Center().y < top.y; });
        std::stable_sort(rowStart, rowEnd, [](const Placed& a, const Placed& b) {
            return a.rect.Center().x < b.rect.Center().x;
        });
        for (auto it = rowStart; it != rowEnd; ++it) ordered.push_back(it->widget);
        rowStart = rowEnd;
    }
    return ordered;
}

Widget* FocusNavigator::Nearest(const std::vector<Widget*>& controls, Move move) const {
    // Needs a focus that is set; Navigate calls this only once the focus is known to be in the
    // list.
    const Rect from = _focus->CanvasRect();
    const Vec2 at = from.Center();
    Widget* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Widget* control : controls) {
        if (control == _focus) continue;
        const Rect to = control->CanvasRect();
        const Vec2 there = to.Center();
        const bool vertical = move == Move::Up || move == Move::Down;
        float along = 0.0f;
        switch (move) {
            case Move::Up:
                along = there.y - at.y;
                break;
            case Move::Down:
                along = at.y - there.y;
                break;
            case Move::Right:
                along = there.x - at.x;
                break;
            case Move::Left:
                along = at.x - there.x;
                break;
            case Move::Next:
            case Move::Previous:
                // These two have no direction; Navigate steps through the list for them.
                return nullptr;
        }
        // A neighbour only a little off the line does not count as beyond it.
        const float extent =
            vertical ? std::min(from.height, to.height) : std::min(from.width, to.width);
        // With heights of 40 and 60, a control must lie at least 40 / 4 = 10 units further up or
        // down; the floor of 1 keeps out level ones when an extent is tiny.
        if (along < std::max(1.0f, extent / 4.0f)) continue;
        const float gap = vertical ? Gap(from.x, from.width, to.x, to.width)
                                   : Gap(from.y, from.height, to.y, to.height);
        // Straight ahead beats nearer but off to the side.
        const float score = along + 3.0f * gap;
        if (score < bestScore) {
            bestScore = score;
            best = control;
        }
    }
    return best;
}

bool FocusNavigator::Navigate(Move move) {
    const std::vector<Widget*> controls = Controls();
    if (controls.empty()) return false;
    // Gives controls.size() for a widget that is not in the list, which the tests below use as
    // "not found".
    const auto index = [&controls](const Widget* widget) {
        return static_cast<std::size_t>(std::find(controls.begin(), controls.end(), widget) -
                                        controls.begin());
    };
    // Also taken when the ring shows but its control has dropped out of the list, so the index
    // used further down is in range.
    if (!_visible || index(_focus) == controls.size()) {
        _visible = true;
        _settling = 0;
        // A field the player clicked into walks on from itself.
        Widget* field = _root.FocusedField();
        if (field == nullptr || index(field) == controls.size()) {
            FocusOn(move == Move::Previous ? controls.back() : controls.front());
            return true;
        }
        // Set directly because the field already has the root's text focus; the move then goes on
        // below, starting from it.
        _focus = field;
    }
    _settling = 0;
    if (auto* slider = dynamic_cast<Slider*>(_focus); slider && StepSlider(*slider, move)) {
        return true;
    }
    const std::size_t at = index(_focus);
    const std::size_t count = controls.size();
    Widget* next = nullptr;
    switch (move) {
        case Move::Next:
            next = controls[(at + 1) % count];
            break;
        case Move::Previous:
            // Adding count first keeps the unsigned index from wrapping below zero: at 0 of 5, (0
            // + 5 - 1) % 5 is 4.
            next = controls[(at + count - 1) % count];
            break;
        case Move::Up:
        case Move::Down:
        case Move::Left:
        case Move::Right:
            next = Nearest(controls, move);
            // Nothing that way: on along the reading order, without wrapping.
            if (next == nullptr && (move == Move::Down || move == Move::Right) && at + 1 < count) {
                next = controls[at + 1];
            }
            if (next == nullptr && (move == Move::Up || move == Move::Left) && at > 0) {
                next = controls[at - 1];
            }
            break;
    }
    if (next != nullptr) FocusOn(next);
    // Also true when no neighbour was found, so a key pressed at the edge still counts as used.
    return true;
}

bool FocusNavigator::Activate() {
    // Tested again here because a panel may have covered the control since the last Refresh.
    if (Focused() == nullptr || !Reachable(*_focus)) return false;
    // The reference keeps the press and the release on one control even if a press handler changes
    // the focus.
    Widget& control = *_focus;
    if (auto* field = dynamic_cast<TextField*>(&control)) {
        _root.Focus(field);
        return true;
    }
    // A slider is used with the arrow keys; Enter has nothing to do on it.
    if (dynamic_cast<Slider*>(&control) != nullptr) return true;
    // Pressed and released in its middle, just as a click, so that whatever
    // listens to the press hears it too.
    const Vec2 middle = control.CanvasRect().Center();
    // The order matters: Button ignores a release that no press came before.
    control.PointerDown(middle);
    control.PointerUp(middle, true);
    return true;
}

void FocusNavigator::FocusOn(Widget* control) {
    _settling = 0;
    // Passing null clears the focus but leaves the ring's state alone, so while it shows, the next
    // Refresh picks the first control.
    if (control != nullptr) _visible = true;
    SetFocus(control);
}

void FocusNavigator::SetFocus(Widget* control) {
    // The old field gives up the text focus before the new control takes over. A field focused by
    // other means is left alone, because the root's field must be the old focus.
    if (_focus != nullptr && _focus != control && _root.FocusedField() == _focus) {
        _root.Focus(nullptr);
    }
    _focus = control;
    if (auto* field = dynamic_cast<TextField*>(control)) _root.Focus(field);
}

void FocusNavigator::Hide() {
    _visible = false;
    // Bypasses SetFocus, so a text field keeps the root's text focus and Navigate can later walk
    // on from it.
    _focus = nullptr;
    _settling = 0;
}

bool FocusNavigator::OnKey(const input::KeyEvent& event) {
    using input::Key;
    if (!event.down) return false;
    switch (event.key) {
        case Key::Tab:
            return Navigate(event.shift ? Move::Previous : Move::Next);
        case Key::Up:
            // While the game has the arrow keys this returns false without moving, which leaves
            // the event to others.
            return !_gameKeys && Navigate(Move::Up);
        case Key::Down:
            return !_gameKeys && Navigate(Move::Down);
        case Key::Left:
            return !_gameKeys && Navigate(Move::Left);
        case Key::Right:
            return !_gameKeys && Navigate(Move::Right);
        case Key::Space:
            if (_gameKeys) return false;
            [[fallthrough]];
        case Key::Enter:
            // A held key clicks once.
            if (event.repeat) return Visible();
            // With nothing focused, the first press only brings up the focus; it takes another to
            // click.
            return Focused() != nullptr ? Activate() : Navigate(Move::Next);
        default:
            return false;
    }
}

bool FocusNavigator::OnPad(const input::PadEvent& event) {
    using input::PadButton;
    if (!event.down) return false;
    switch (event.button) {
        case PadButton::DPadUp:
            // The d-pad does not depend on the game keys, unlike the stick below.
            return Navigate(Move::Up);
        case PadButton::DPadDown:
            return Navigate(Move::Down);
        case PadButton::DPadLeft:
            return Navigate(Move::Left);
        case PadButton::DPadRight:
            return Navigate(Move::Right);
        // In a game the stick steers.
        case PadButton::StickUp:
            return !_gameKeys && Navigate(Move::Up);
        case PadButton::StickDown:
            return !_gameKeys && Navigate(Move::Down);
        case PadButton::StickLeft:
            return !_gameKeys && Navigate(Move::Left);
        case PadButton::StickRight:
            return !_gameKeys && Navigate(Move::Right);
        case PadButton::A:
            return Focused() != nullptr ? Activate() : Navigate(Move::Next);
        default:
            return false;
    }
}

void FocusNavigator::ForgetDestroyed() {
    // The pointer does not own its widget, so it must be dropped before the widget is freed. The
    // ring stays visible, and Refresh then finds a new control.
    if (_focus != nullptr && _focus->Destroyed()) _focus = nullptr;
}

void FocusNavigator::Refresh() {
    if (!_visible) return;
    const bool kept = _focus != nullptr && Reachable(*_focus);
    // A settled focus that is still reachable skips the walk over the whole tree.
    if (kept && _settling == 0) return;
    const std::vector<Widget*> controls = Controls();
    Widget* first = controls.empty() ? nullptr : controls.front();
    if (!kept) {
        // SetFocus rather than FocusOn, which would mark this as a finished choice by resetting
        // the countdown.
        SetFocus(first);
        _settling = first != nullptr ? kSettleFrames : 0;
        return;
    }
    // A page sliding or fading in shows its first control late.
    --_settling;
    if (first != _focus) SetFocus(first);
}

}  // namespace galewright::platform::ui
