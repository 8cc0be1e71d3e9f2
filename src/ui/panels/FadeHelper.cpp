/*
 * Turns each effect into a step function that reads the clock, sets an alpha or a position, and
 * returns false once it has called back. Start runs that step at once and hands it to the host's
 * routines only if it has more to do. Progress comes from the time passed since a stored start,
 * not from counted frames, so a slow frame makes a bigger jump but does not lengthen the effect's
 * phase.
 */
#include "ui/panels/FadeHelper.h"

#include <algorithm>
#include <memory>

#include "platform/Clock.h"
#include "platform/ui/OrthographicCamera.h"
#include "platform/ui/UiRoot.h"
#include "ui/UiContext.h"

namespace galewright::ui {

namespace {

using platform::ui::Vec2;
using platform::ui::Widget;

// Runs the first step now and the rest once per frame on the host; a step
// returns true while it has more to do. Nothing runs on a hidden host.
void Start(const UiContext& ui, Widget& host, std::function<bool()> step) {
    // On a hidden host the step is dropped altogether, callback included, so a caller must
    // activate the host before starting an effect.
    if (!host.ActiveInHierarchy()) return;
    if (!step()) return;
    host.StartRoutine(ui.routines, [step = std::move(step)](float) { return step(); });
}

// The part of the duration that has passed, from 0 to 1: 0.5 s of 2 s gives 0.25. A duration of
// zero or less counts as finished, which also avoids the division.
float Share(double elapsed, float duration) {
    if (duration <= 0.0f) return 1.0f;
    return std::clamp(static_cast<float>(elapsed / static_cast<double>(duration)), 0.0f, 1.0f);
}

}  // namespace

void FadeHelper::FadeInGroup(const UiContext& ui, Widget& group, Widget& host, float delay,
                             float duration, std::function<void()> done) {
    const platform::IClock& clock = ui.clock;
    const double start = clock.Time();
    // Negative while the fade still runs, then the time the wait began. It is shared because the
    // step is a const lambda and could not change a plain captured copy.
    auto delayStart = std::make_shared<double>(-1.0);
    Start(ui, host, [&clock, &group, start, delayStart, delay, duration, done = std::move(done)] {
        const double t = clock.Time();
        if (*delayStart < 0.0) {
            if (t <= start + static_cast<double>(duration)) {
                group.SetGroupAlpha(Share(t - start, duration));
                return true;
            }
            *delayStart = t;
        }
        // The wait counts from the first frame after the fade, not from its exact end: with a
        // start at 10, a duration of 1 and a delay of 2, a frame at 11.02 begins the wait and the
        // callback comes on the first frame after 13.02.
        if (t <= *delayStart + static_cast<double>(delay)) return true;
        if (done) done();
        return false;
    });
}

void FadeHelper::FadeCanvasDelay(const UiContext& ui, Widget& widget, Widget& host, float delay,
                                 float duration, std::function<void(Widget&)> done) {
    const platform::IClock& clock = ui.clock;
    const double delayStart = clock.Time();
    auto start = std::make_shared<double>(-1.0);
    Start(ui, host, [&clock, &widget, delayStart, start, delay, duration, done = std::move(done)] {
        const double t = clock.Time();
        if (*start < 0.0) {
            // The fade starts at the first frame past the delay, so with a positive duration that
            // frame still draws the widget fully opaque.
            if (t <= delayStart + static_cast<double>(delay)) return true;
            *start = t;
        }
        if (t <= *start + static_cast<double>(duration)) {
            widget.SetAlpha(1.0f - Share(t - *start, duration));
            return true;
        }
        // The alpha is not set to 0 here; the widget keeps the value of its last fading frame,
        // which may be slightly above 0.
        if (done) done(widget);
        return false;
    });
}

void FadeHelper::FadeFloatText(const UiContext& ui, Widget& widget, Widget& host, Vec2 worldStart,
                               float offset, float duration, std::function<void(Widget&)> done) {
    const platform::IClock& clock = ui.clock;
    const platform::ui::UiRoot& root = ui.root;
    const platform::ui::OrthographicCamera& camera = ui.camera;
    const double start = clock.Time();
    Start(ui, host,
          [&clock, &root, &camera, &widget, worldStart, start, offset, duration,
           done = std::move(done)] {
              const double t = clock.Time();
              if (t <= start + static_cast<double>(duration)) {
                  const Vec2 base = root.ScreenToCanvas(camera.WorldToScreen(worldStart));
                  // With an offset of 20 and half the duration gone, the widget sits 10 units
                  // above the point.
                  widget.SetCanvasPosition(base + Vec2{0.0f, offset * Share(t - start, duration)});
                  return true;
              }
              if (done) done(widget);
              return false;
          });
}

}  // namespace galewright::ui
