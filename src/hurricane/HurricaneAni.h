#pragma once

#include <cstdint>

namespace galewright::platform {
class IClock;
}

namespace galewright::hurricane {

// Animates the storm's sprite: every 0.06 seconds of the engine's fixed-step
// clock it shows the next of the storm's frames, round and round. It follows
// the engine clock, so fast-forward does not spin the storm faster.
class HurricaneAni {
  public:
    // Seconds between two frame changes.
    static constexpr float frameSwapInterval = 0.06f;

    // An animation over frameCount frames (at least one), started at the
    // clock's current fixed time.
    HurricaneAni(const platform::IClock& clock, std::int32_t frameCount);

    // One rendered frame: swaps to the next frame when the interval has passed.
    void Frame();

    // The frame the sprite drawer shows now.
    [[nodiscard]] std::int32_t ShownFrame() const { return _shownFrame; }
    // Number of frames cycled through.
    [[nodiscard]] std::int32_t FrameCount() const { return _frameCount; }

    // Fixed-step clock time of the last frame change.
    double frameSwapStartTime = 0.0;
    // Next frame to show; starts at 0.
    std::int32_t frameIndex = 0;

  private:
    const platform::IClock& _clock;
    std::int32_t _frameCount;
    std::int32_t _shownFrame = 0;
};

}  // namespace galewright::hurricane
