/*
 * Steps a sprite through its frames on the fixed-step clock, wrapping from the last to the first.
 */
#include "hurricane/HurricaneAni.h"

#include <algorithm>

#include "platform/Clock.h"

namespace galewright::hurricane {

HurricaneAni::HurricaneAni(const platform::IClock& clock, std::int32_t frameCount)
    : frameSwapStartTime(clock.FixedTime()), _clock(clock), _frameCount(std::max(frameCount, 1)) {}

void HurricaneAni::Frame() {
    const double now = _clock.FixedTime();
    if (now - frameSwapStartTime <= static_cast<double>(frameSwapInterval)) return;
    _shownFrame = frameIndex;
    frameIndex = frameIndex + 1 >= _frameCount ? 0 : frameIndex + 1;
    // Restarting from now means a late call advances one frame without catching up.
    frameSwapStartTime = now;
}

}  // namespace galewright::hurricane
