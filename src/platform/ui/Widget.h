#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Routines.h"
#include "platform/Subscription.h"
#include "platform/ui/Geometry.h"

namespace galewright::platform::ui {

// Where a widget sits inside its parent. Anchors are fractions of the
// parent's rectangle (0,0 its bottom-left, 1,1 its top-right); the pivot is
// the fraction of the widget's own rectangle that the anchored position
// places; the size adds to the distance between the anchors (so with equal
// anchors it is the widget's size). All in reference units, y up.
struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100.0f, 100.0f};
    // Uniform scale of the widget and everything under it, around its pivot.
    float localScale = 1.0f;
    // Turn of the widget and everything under it around its pivot, in
    // degrees counter-clockwise.
    float rotation = 0.0f;
    // Keeps a panel no larger than its parent: one too large for it (a small
    // window, a large interface scale) is shrunk around its pivot, so a
    // centred panel is never cut off. It is not moved, so pages may still
    // slide in and out of view.
    bool fitInParent = false;
    // The smallest size a stretched widget takes, however small its parent
    // (zero: none); with fitInParent, a page laid out for the reference
    // screen then shrinks as a whole in a smaller canvas instead of
    // squeezing its contents together.
    Vec2 minSize{0.0f, 0.0f};
};

// A placement in canvas space: a point, a uniform scale and a turn.
struct CanvasFrame {
    Vec2 origin;
    float scale = 1.0f;
    // Turn of the local axes, counter-clockwise in radians, with its cosine
    // and sine (kept so that placing a point needs no trigonometry).
    float angle = 0.0f;
    float cosAngle = 1.0f;
    float sinAngle = 0.0f;

    // True when the local axes are turned against the canvas.
    [[nodiscard]] bool Rotated() const { return angle != 0.0f; }
    // A point of the local frame in canvas space.
    [[nodiscard]] Vec2 Apply(Vec2 local) const {
        return origin + Vec2{local.x * cosAngle - local.y * sinAngle,
                             local.x * sinAngle + local.y * cosAngle} *
                            scale;
    }
    // A rectangle of the local frame in canvas space (its bounds when turned).
    [[nodiscard]] Rect Apply(const Rect& local) const;
    // A canvas point in the local frame.
    [[nodiscard]] Vec2 ToLocal(Vec2 canvas) const;
    // The frame of a child placed at a local point, scaled and turned further
    // (turn in radians).
    [[nodiscard]] CanvasFrame Child(Vec2 localOrigin, float childScale, float childAngle) const;
};

// Where a widget ended up: its local frame in canvas space and its rectangle
// around its pivot in that frame.
struct Placement {
    CanvasFrame frame;
    Rect local;

    // The rectangle in canvas space (its bounds when turned).
    [[nodiscard]] Rect Canvas() const { return frame.Apply(local); }
    // True when a canvas point lies on the (possibly turned) rectangle.
    [[nodiscard]] bool Contains(Vec2 canvas) const { return local.Contains(frame.ToLocal(canvas)); }
};

// A node of the retained widget tree: a named rectangle with children. The
// kinds of widget (labels, images, buttons, ...) derive from it; drawing is a
// separate pass that reads the tree, so screens can be tested headless.
class Widget {
  public:
    explicit Widget(std::string name = {});
    virtual ~Widget();
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    // The name screens bind by and paths are made of.
    [[nodiscard]] const std::string& Name() const { return _name; }
    // Renames the widget.
    void SetName(std::string name) { _name = std::move(name); }
    // The tag used to find a group of widgets ("SelectedSkillBox"); may be empty.
    [[nodiscard]] const std::string& Tag() const { return _tag; }
    // Sets the tag.
    void SetTag(std::string tag) { _tag = std::move(tag); }
    // The type as prefabs write it.
    static constexpr std::string_view kTypeName = "Rect";
    // The kind of widget as prefabs write it ("Rect", "Label", ...).
    [[nodiscard]] virtual std::string_view TypeName() const { return kTypeName; }

    // The placement inside the parent, to read or change.
    [[nodiscard]] RectTransform& Transform() { return _transform; }
    // The placement inside the parent.
    [[nodiscard]] const RectTransform& Transform() const { return _transform; }
    // The widget's size: the anchors' span of the parent plus the size delta.
    [[nodiscard]] Vec2 Size() const;
    // The widget's rectangle around its own pivot (unscaled), the way its
    // children and its drawing see it.
    [[nodiscard]] Rect LocalRect() const;
    // The frame of the widget's local space in canvas space: its pivot's
    // canvas position and its accumulated scale.
    [[nodiscard]] CanvasFrame Frame() const;
    // The widget's rectangle in canvas space (reference units, y up).
    [[nodiscard]] Rect CanvasRect() const { return Placed().Canvas(); }
    // Frame and rectangle together, worked out from the root down.
    [[nodiscard]] Placement Placed() const;
    // Frame and rectangle given the parent's: lets a pass over the tree place
    // each widget once instead of climbing to the root for every one.
    [[nodiscard]] Placement PlacedIn(const Placement& parent) const;
    // Moves the widget so that its pivot lies on a canvas point.
    void SetCanvasPosition(Vec2 canvasPoint);
    // Turns the widget so that its top points along a canvas direction.
    void SetUpDirection(Vec2 up);
    // Sets the height keeping the anchors (the size delta absorbs it).
    void SetHeightKeepingAnchors(float height);

    // Shows or hides the widget and everything under it.
    void SetActive(bool active) { _active = active; }
    // Whether the widget itself is switched on.
    [[nodiscard]] bool ActiveSelf() const { return _active; }
    // Whether it and all its ancestors are on, so that it is drawn and hit.
    [[nodiscard]] bool ActiveInHierarchy() const;

    // The widget's own opacity (for its graphic only).
    [[nodiscard]] float Alpha() const { return _alpha; }
    // Sets the widget's own opacity, 0..1.
    void SetAlpha(float alpha);
    // The opacity this widget applies to itself and everything under it.
    [[nodiscard]] float GroupAlpha() const { return _groupAlpha; }
    // Sets the group opacity, 0..1.
    void SetGroupAlpha(float alpha);
    // The product of every group alpha from the root down to this widget.
    [[nodiscard]] float InheritedGroupAlpha() const;
    // Whether this widget and its ancestors take pointer input (a group can
    // switch a whole panel off without hiding it).
    [[nodiscard]] bool GroupInteractable() const;
    // Lets or stops this widget and its descendants taking pointer input.
    void SetGroupInteractable(bool interactable) { _groupInteractable = interactable; }

    // The parent, or nothing for a root.
    [[nodiscard]] Widget* Parent() const { return _parent; }
    // The children in draw order.
    [[nodiscard]] const std::vector<std::unique_ptr<Widget>>& Children() const { return _children; }
    // The child at an index, or nothing.
    [[nodiscard]] Widget* Child(std::size_t index) const;
    // Takes a new child at the end; returns it with its own type.
    template <typename T>
    T& Add(std::unique_ptr<T> child) {
        T& ref = *child;
        Adopt(std::move(child));
        return ref;
    }
    // Makes a widget of type T as the last child.
    template <typename T, typename... Args>
    T& Emplace(Args&&... args) {
        return Add(std::make_unique<T>(std::forward<Args>(args)...));
    }
    // Moves this widget under another parent, at the end of its children;
    // keeps the transform as it is. Refused (false) when the new parent is
    // this widget or below it.
    bool MoveTo(Widget& parent);
    // Marks the widget for removal: it is hidden from finding, hit-testing
    // and drawing at once and freed at the tree's next clean-up, so that a
    // click handler may destroy its own panel.
    void Destroy();
    // True once Destroy was called on it or an ancestor.
    [[nodiscard]] bool Destroyed() const;
    // Frees destroyed descendants; called by the root once a frame.
    void RemoveDestroyed();

    // The first descendant (depth first, in order) with the name; nothing
    // when there is none.
    [[nodiscard]] Widget* FindByName(std::string_view name) const;
    // The descendant at a '/'-separated path of child names ("Panel/OkButton");
    // each step looks at direct children only.
    [[nodiscard]] Widget* FindPath(std::string_view path) const;
    // A path when it contains '/', else a name.
    [[nodiscard]] Widget* Find(std::string_view nameOrPath) const;
    // Every descendant with the tag, in draw order.
    [[nodiscard]] std::vector<Widget*> FindAllByTag(std::string_view tag) const;
    // Every descendant of type T, in draw order.
    template <typename T>
    [[nodiscard]] std::vector<T*> FindAllOfType() const {
        std::vector<T*> out;
        Visit([&out](Widget& w) {
            if (auto* t = dynamic_cast<T*>(&w)) out.push_back(t);
        });
        return out;
    }
    // The path of names from the root to this widget, for messages.
    [[nodiscard]] std::string PathName() const;

    // Runs a per-frame routine hosted by this widget: it stops for good once
    // the widget is hidden or destroyed, before its next step runs, so a
    // fade never calls back into a panel that is gone.
    void StartRoutine(RoutineRunner& runner, RoutineRunner::Routine routine);

    // Calls a function on every live descendant, parents before children.
    void Visit(const std::function<void(Widget&)>& fn) const;

    // Something the widget changes in a window taller than wide (its own
    // placement, its text size): called on every turn, after the widgets
    // under it turned, it swaps the value in use with the one kept, so the
    // same call turns it to portrait and back (or fits it anew). Given to a
    // widget already in portrait, it runs at once.
    void AddPortraitSwap(std::function<void()> swap);
    // Turns the widget and everything under it to the arrangement for a
    // window taller than wide, or back; a widget added later follows its parent.
    void SetPortrait(bool portrait);
    // Whether the portrait arrangement is in use.
    [[nodiscard]] bool Portrait() const { return _portrait; }

    // Whether a pointer landing on this widget stops there (images and
    // buttons do; bare rectangles and labels let it through).
    [[nodiscard]] virtual bool RaycastTarget() const { return false; }
    // Whether it reacts to pointer events at all right now.
    [[nodiscard]] virtual bool HandlesPointer() const { return false; }
    // A pointer went down on it (canvas position).
    virtual void PointerDown(Vec2 /*canvasPoint*/) {}
    // The pointer that went down on it moved (canvas position).
    virtual void PointerDrag(Vec2 /*canvasPoint*/) {}
    // That pointer was released; inside tells whether it is still over it.
    virtual void PointerUp(Vec2 /*canvasPoint*/, bool /*inside*/) {}
    // The wheel turned over it; true when it used the turn.
    virtual bool Wheel(float /*delta*/) { return false; }
    // Whether a drag that starts on it may become a scroll of the view around
    // it (buttons and toggles; not sliders, which need the drag themselves).
    [[nodiscard]] virtual bool PassesDragToScroll() const { return false; }
    // Whether this kind of widget is a control the focus can rest on
    // (buttons, toggles, sliders, text fields) and reacts now.
    [[nodiscard]] virtual bool TakesFocus() const { return false; }
    // Whether the keyboard or a game controller may move the focus onto it.
    [[nodiscard]] bool Focusable() const { return _focusable && TakesFocus(); }
    // Keeps the focus off a control (one only ever held, never clicked), or
    // lets it back on.
    void SetFocusable(bool focusable) { _focusable = focusable; }
    // Whether the widget clips its children to its rectangle (scroll views).
    [[nodiscard]] virtual bool ClipsChildren() const { return false; }
    // Lays out the children before hit-testing and drawing (layout groups,
    // scroll views).
    virtual void Layout() {}

  private:
    void Adopt(std::unique_ptr<Widget> child);

    std::string _name;
    std::string _tag;
    RectTransform _transform;
    bool _active = true;
    bool _destroyed = false;
    bool _groupInteractable = true;
    bool _focusable = true;
    bool _portrait = false;
    float _alpha = 1.0f;
    float _groupAlpha = 1.0f;
    Widget* _parent = nullptr;
    std::vector<std::unique_ptr<Widget>> _children;
    std::vector<std::function<void()>> _portraitSwaps;
    struct HostedRoutine {
        std::shared_ptr<bool> running;
        Subscription handle;
    };
    // Declared last: the routines end before anything they might touch goes.
    std::vector<HostedRoutine> _routines;
};

}  // namespace galewright::platform::ui
