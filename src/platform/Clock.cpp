/*
 * Implements a clock sampled once per frame and a clock moved by hand. RealClock takes frame times
 * from the steady clock, so a change of the system time does not disturb them. ManualClock keeps
 * whole frames as counts apart from all other seconds, once for Time and once for UtcNow.
 */
#include "platform/Clock.h"

#include <cmath>

namespace galewright::platform {

namespace {
// 2026-06-01 00:00:00 UTC: an arbitrary but fixed start for manual clocks.
constexpr std::chrono::seconds kManualEpoch{1780272000};
}  // namespace

// The first BeginFrame measures from construction, as _last starts out equal to _start.
RealClock::RealClock() : _start(std::chrono::steady_clock::now()), _last(_start) {}

void RealClock::BeginFrame() {
    const auto now = std::chrono::steady_clock::now();
    _delta = std::chrono::duration<float>(now - _last).count();
    _time = std::chrono::duration<double>(now - _start).count();
    _last = now;
}

UtcTime RealClock::UtcNow() const {
    return std::chrono::time_point_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now());
}

ManualClock::ManualClock() : ManualClock(UtcTime(kManualEpoch)) {}

ManualClock::ManualClock(UtcTime start) : _utcStart(start) {}

void ManualClock::Advance(double seconds) {
    _delta = static_cast<float>(seconds);
    // Exact comparison on purpose: only kFrameSeconds itself counts as a frame, while 0.5 goes to
    // the other seconds.
    if (seconds == kFrameSeconds) {
        ++_frames;
        _utcFrames.fetch_add(1, std::memory_order_relaxed);
    } else {
        _otherSeconds += seconds;
        AdvanceUtc(seconds);
    }
}

void ManualClock::AdvanceUtc(double seconds) {
    // A separate load and store, so only one thread may advance the clock while others read it.
    _utcOtherSeconds.store(_utcOtherSeconds.load(std::memory_order_relaxed) + seconds,
                           std::memory_order_relaxed);
}

double ManualClock::Time() const {
    return static_cast<double>(_frames) / kFramesPerSecond + _otherSeconds;
}

UtcTime ManualClock::UtcNow() const {
    const auto frames = _utcFrames.load(std::memory_order_relaxed);
    const double other = _utcOtherSeconds.load(std::memory_order_relaxed);
    // Multiply before dividing so that whole frames stay exact to the microsecond.
    const std::int64_t micros = (frames * 1000000) / kFramesPerSecond + std::llround(other * 1e6);
    // Three frames give 3000000 / 30 = 100000 microseconds; one frame truncates to 33333, but the
    // loss does not add up.
    return _utcStart + std::chrono::microseconds(micros);
}

}  // namespace galewright::platform
