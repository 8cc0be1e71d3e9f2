/*
 * Places widgets in canvas space and owns the tree they form. PlacedIn turns a transform and the
 * parent's placement into a rectangle around the pivot and a frame of origin, scale and angle;
 * Placed does so from the root down at each call, so nothing is cached and a changed transform
 * shows at once. Parents own their children, and destruction takes two steps: Destroy sets a flag
 * that the searches and Visit skip, and RemoveDestroyed frees the flagged widgets later. Portrait
 * swaps and routines hang on the same tree, following the parent's turn and the widget's activity.
 */
#include "platform/ui/Widget.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace galewright::platform::ui {

Widget::Widget(std::string name) : _name(std::move(name)) {}

Widget::~Widget() = default;

namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

}  // namespace

Rect CanvasFrame::Apply(const Rect& local) const {
    if (!Rotated()) {
        const Vec2 min = Apply(local.Min());
        return {min.x, min.y, local.width * scale, local.height * scale};
    }
    // A turned rectangle gives the upright box around its four corners: 100 by 20 turned a quarter
    // at scale 1 comes out 20 by 100.
    const Vec2 corners[] = {Apply(local.Min()), Apply(Vec2{local.x + local.width, local.y}),
                            Apply(local.Max()), Apply(Vec2{local.x, local.y + local.height})};
    Vec2 lo = corners[0];
    Vec2 hi = corners[0];
    for (const Vec2 c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 CanvasFrame::ToLocal(Vec2 canvas) const {
    // A frame of scale zero has no inverse; the local origin stands for every point.
    if (scale == 0.0f) return {};
    const Vec2 d = (canvas - origin) * (1.0f / scale);
    return {d.x * cosAngle + d.y * sinAngle, -d.x * sinAngle + d.y * cosAngle};
}

CanvasFrame CanvasFrame::Child(Vec2 localOrigin, float childScale, float childAngle) const {
    CanvasFrame child{Apply(localOrigin), scale * childScale, angle + childAngle, cosAngle,
                      sinAngle};
    // An unturned child keeps the parent's sine and cosine, copied above, which spares the
    // trigonometry.
    if (childAngle != 0.0f) {
        child.cosAngle = std::cos(child.angle);
        child.sinAngle = std::sin(child.angle);
    }
    return child;
}

namespace {

// The point of the parent's local space that the anchored position is
// measured from: the anchors' box, sampled at the widget's pivot.
Vec2 AnchorReference(const RectTransform& t, const Rect& parentRect) {
    const Vec2 parentMin = parentRect.Min();
    const Vec2 parentSize{parentRect.width, parentRect.height};
    const Vec2 boxMin = parentMin + t.anchorMin * parentSize;
    const Vec2 boxMax = parentMin + t.anchorMax * parentSize;
    // With anchors at 0 and 1 across a parent spanning 0 to 1280, a pivot of 0.5 gives 640.
    return boxMin + (boxMax - boxMin) * t.pivot;
}

Rect AroundPivot(const RectTransform& t, Vec2 size) {
    return {-t.pivot.x * size.x, -t.pivot.y * size.y, size.x, size.y};
}

}  // namespace

namespace {

// The largest scale, up to the one asked for, at which a rectangle (around
// its pivot) is no larger than its parent's. The widget is not moved: a page
// slid out of view must stay out of view.
float FitScale(const Rect& parent, const Rect& aroundPivot, float scale) {
    if (aroundPivot.width <= 0.0f || aroundPivot.height <= 0.0f) return scale;
    // For an 800 wide rectangle in a 600 wide parent, a scale of 1 drops to 0.75 if the height
    // allows it.
    return std::min({scale, parent.width / aroundPivot.width, parent.height / aroundPivot.height});
}

}  // namespace

Placement Widget::PlacedIn(const Placement& parent) const {
    const Vec2 parentSize{parent.local.width, parent.local.height};
    // sizeDelta adds to the span between the anchors: full-width anchors in a 1280 wide parent
    // with a delta of -40 give 1240, and with both anchors equal it is the size itself.
    const Vec2 stretched =
        (_transform.anchorMax - _transform.anchorMin) * parentSize + _transform.sizeDelta;
    const Vec2 size{std::max(stretched.x, _transform.minSize.x),
                    std::max(stretched.y, _transform.minSize.y)};
    const Vec2 local = AnchorReference(_transform, parent.local) + _transform.anchoredPosition;
    const Rect around = AroundPivot(_transform, size);
    const float scale = _transform.fitInParent
                            ? FitScale(parent.local, around, _transform.localScale)
                            : _transform.localScale;
    return {parent.frame.Child(local, scale, _transform.rotation * kRadiansPerDegree), around};
}

Placement Widget::Placed() const {
    if (_parent) return PlacedIn(_parent->Placed());
    // A root has no parent to measure from, so its anchors, minSize and fitInParent play no part
    // and sizeDelta is its size.
    return {CanvasFrame{}.Child(_transform.anchoredPosition, _transform.localScale,
                                _transform.rotation * kRadiansPerDegree),
            AroundPivot(_transform, _transform.sizeDelta)};
}

Vec2 Widget::Size() const {
    const Rect local = Placed().local;
    return {local.width, local.height};
}

Rect Widget::LocalRect() const {
    return Placed().local;
}

CanvasFrame Widget::Frame() const {
    return Placed().frame;
}

void Widget::SetCanvasPosition(Vec2 canvasPoint) {
    if (!_parent) {
        _transform.anchoredPosition = canvasPoint;
        return;
    }
    const Placement parent = _parent->Placed();
    if (parent.frame.scale == 0.0f) return;
    // The reverse of PlacedIn: the point in the parent's space less the anchor reference leaves
    // the offset to store.
    _transform.anchoredPosition =
        parent.frame.ToLocal(canvasPoint) - AnchorReference(_transform, parent.local);
}

void Widget::SetUpDirection(Vec2 up) {
    if (up.x == 0.0f && up.y == 0.0f) return;
    // The direction is in canvas space; whatever the parents turn is undone.
    const float parentAngle = _parent ? _parent->Placed().frame.angle : 0.0f;
    // Zero rotation points up along y, so with unturned parents (0, 1) gives 0 and (1, 0) gives
    // -90 degrees.
    _transform.rotation = (std::atan2(-up.x, up.y) - parentAngle) / kRadiansPerDegree;
}

void Widget::SetHeightKeepingAnchors(float height) {
    const float parentHeight = _parent ? _parent->Size().y : 0.0f;
    // Takes off what the anchors will add back: a height of 100 with anchors 0 to 1 in a 720 high
    // parent stores -620.
    _transform.sizeDelta.y =
        height - (_transform.anchorMax.y - _transform.anchorMin.y) * parentHeight;
}

bool Widget::ActiveInHierarchy() const {
    for (const Widget* w = this; w; w = w->_parent) {
        if (!w->_active || w->_destroyed) return false;
    }
    return true;
}

void Widget::SetAlpha(float alpha) {
    _alpha = std::clamp(alpha, 0.0f, 1.0f);
}

void Widget::SetGroupAlpha(float alpha) {
    _groupAlpha = std::clamp(alpha, 0.0f, 1.0f);
}

float Widget::InheritedGroupAlpha() const {
    float alpha = 1.0f;
    for (const Widget* w = this; w; w = w->_parent) alpha *= w->_groupAlpha;
    return alpha;
}

bool Widget::GroupInteractable() const {
    for (const Widget* w = this; w; w = w->_parent) {
        if (!w->_groupInteractable) return false;
    }
    return true;
}

Widget* Widget::Child(std::size_t index) const {
    return index < _children.size() ? _children[index].get() : nullptr;
}

void Widget::Adopt(std::unique_ptr<Widget> child) {
    child->_parent = this;
    // Turned before it joins, which keeps the subtree matching its parent as SetPortrait relies
    // on.
    child->SetPortrait(_portrait);
    _children.push_back(std::move(child));
}

bool Widget::MoveTo(Widget& parent) {
    // A widget moved under itself or a descendant would own itself in a ring cut off from the
    // root.
    for (const Widget* w = &parent; w; w = w->_parent) {
        if (w == this) return false;
    }
    if (!_parent) return false;  // a root is owned by its holder, not by a widget
    auto& siblings = _parent->_children;
    const auto it = std::find_if(siblings.begin(), siblings.end(),
                                 [this](const auto& c) { return c.get() == this; });
    // Taken out before the erase, which would otherwise destroy this widget. Adopt appends, so it
    // ends up last even under the same parent.
    std::unique_ptr<Widget> self = std::move(*it);
    siblings.erase(it);
    parent.Adopt(std::move(self));
    return true;
}

void Widget::Destroy() {
    // Only marked, so pointers to the widget stay good until RemoveDestroyed runs.
    _destroyed = true;
}

bool Widget::Destroyed() const {
    for (const Widget* w = this; w; w = w->_parent) {
        if (w->_destroyed) return true;
    }
    return false;
}

void Widget::RemoveDestroyed() {
    // Looks at the children alone: the widget it is called on stays even when marked.
    std::erase_if(_children, [](const auto& c) { return c->_destroyed; });
    for (auto& child : _children) child->RemoveDestroyed();
}

Widget* Widget::FindByName(std::string_view name) const {
    for (const auto& child : _children) {
        if (child->_destroyed) continue;
        if (child->_name == name) return child.get();
        if (Widget* found = child->FindByName(name)) return found;
    }
    return nullptr;
}

Widget* Widget::FindPath(std::string_view path) const {
    Widget* current = nullptr;
    const std::vector<std::unique_ptr<Widget>>* children = &_children;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Takes the first match and does not come back to try a later sibling of the same name.
        const auto it = std::find_if(children->begin(), children->end(), [step](const auto& c) {
            return !c->_destroyed && c->_name == step;
        });
        if (it == children->end()) return nullptr;
        current = it->get();
        children = &current->_children;
    }
    return current;
}

Widget* Widget::Find(std::string_view nameOrPath) const {
    return nameOrPath.find('/') == std::string_view::npos ? FindByName(nameOrPath)
                                                          : FindPath(nameOrPath);
}

std::vector<Widget*> Widget::FindAllByTag(std::string_view tag) const {
    std::vector<Widget*> out;
    Visit([&](Widget& w) {
        if (w._tag == tag) out.push_back(&w);
    });
    return out;
}

std::string Widget::PathName() const {
    std::vector<const std::string*> names;
    for (const Widget* w = this; w; w = w->_parent) names.push_back(&w->_name);
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += **it;
    }
    return path;
}

void Widget::StartRoutine(RoutineRunner& runner, RoutineRunner::Routine routine) {
    // Finished routines are dropped here, so a widget that starts one per
    // event does not collect handles for ever.
    std::erase_if(_routines, [](const HostedRoutine& r) { return !*r.running; });
    // Shared by the closure and the stored record, so the sweep above sees when the step has
    // ended.
    auto running = std::make_shared<bool>(true);
    Subscription handle = runner.Start([this, running, step = std::move(routine)](float deltaTime) {
        // A hidden widget ends its routine for good at the next step instead of pausing it.
        if (ActiveInHierarchy() && step(deltaTime)) return true;
        *running = false;
        return false;
    });
    _routines.push_back({std::move(running), std::move(handle)});
}

void Widget::AddPortraitSwap(std::function<void()> swap) {
    // Swaps start from the landscape arrangement, and the same call later turns it back.
    if (_portrait) swap();
    _portraitSwaps.push_back(std::move(swap));
}

void Widget::SetPortrait(bool portrait) {
    // A subtree is always turned the way its parent is, so a widget already
    // turned needs no walk below it: the frame's check costs one comparison.
    if (_portrait == portrait) return;
    _portrait = portrait;
    // Children first: a change that measures what lies under the widget
    // (the lines its texts wrap to) sees them turned already.
    for (const auto& child : _children) child->SetPortrait(portrait);
    for (const auto& swap : _portraitSwaps) swap();
}

void Widget::Visit(const std::function<void(Widget&)>& fn) const {
    for (const auto& child : _children) {
        if (child->_destroyed) continue;
        // A parent is visited before its children, and the widget Visit is called on is left out,
        // so UiRoot lays out the root itself first.
        fn(*child);
        child->Visit(fn);
    }
}

}  // namespace galewright::platform::ui
