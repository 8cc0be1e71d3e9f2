#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace galewright::platform {

// Wall-clock instants, as the UTC clock gives them.
using UtcTime = std::chrono::time_point<std::chrono::system_clock, std::chrono::microseconds>;

// Seconds between two UTC instants, as a double.
inline double SecondsBetween(UtcTime from, UtcTime to) {
    return std::chrono::duration<double>(to - from).count();
}

// Every source of time the game reads: the rendered frame's duration, the
// rendered and fixed time since start, and the UTC clock. The app runs on the
// real clock; tests and the headless runner on a manual one.
class IClock {
  public:
    virtual ~IClock() = default;
    // Wall-clock seconds that the last rendered frame took.
    [[nodiscard]] virtual float DeltaTime() const = 0;
    // Seconds of rendered time since the clock started.
    [[nodiscard]] virtual double Time() const = 0;
    // Seconds of fixed (physics) time since the clock started.
    [[nodiscard]] virtual double FixedTime() const = 0;
    // The current UTC instant. Safe to call from any thread.
    [[nodiscard]] virtual UtcTime UtcNow() const = 0;
    // How finely the game keeps the UTC readings it records, in microseconds.
    [[nodiscard]] virtual std::int64_t UtcResolutionMicros() const { return 1; }
};

// The clock of real play: frame times come from a monotonic clock sampled once
// per rendered frame by BeginFrame.
class RealClock final : public IClock {
  public:
    RealClock();
    // Samples the monotonic clock: the time since the previous call becomes the
    // frame's DeltaTime. Call once at the start of every rendered frame.
    void BeginFrame();

    [[nodiscard]] float DeltaTime() const override { return _delta; }
    [[nodiscard]] double Time() const override { return _time; }
    [[nodiscard]] double FixedTime() const override { return _time; }
    [[nodiscard]] UtcTime UtcNow() const override;
    // The game's timers count seconds: a millisecond is plenty, and keeps a
    // recording of the readings small.
    [[nodiscard]] std::int64_t UtcResolutionMicros() const override { return 1000; }

  private:
    std::chrono::steady_clock::time_point _start;
    std::chrono::steady_clock::time_point _last;
    float _delta = 0.0f;
    double _time = 0.0;
};

// A clock that only moves when told to: each Advance is one rendered frame.
// UTC time starts at a fixed instant so that runs are reproducible.
class ManualClock final : public IClock {
  public:
    // Headless frames per second, and the seconds of one: the game's normal tick length.
    static constexpr int kFramesPerSecond = 30;
    static constexpr double kFrameSeconds = 1.0 / kFramesPerSecond;

    ManualClock();
    // Starts the UTC clock at the given instant.
    explicit ManualClock(UtcTime start);

    // Moves every time by the given seconds; they become the frame's DeltaTime.
    void Advance(double seconds = kFrameSeconds);
    // Moves only the UTC clock, as when the game is paused but time goes on.
    void AdvanceUtc(double seconds);

    [[nodiscard]] float DeltaTime() const override { return _delta; }
    [[nodiscard]] double Time() const override;
    [[nodiscard]] double FixedTime() const override { return Time(); }
    [[nodiscard]] UtcTime UtcNow() const override;

  private:
    // Whole frames are counted, not summed as floating point, so that any
    // number of them adds up exactly.
    float _delta = 0.0f;
    std::int64_t _frames = 0;
    double _otherSeconds = 0.0;
    UtcTime _utcStart;
    // UTC seconds beyond the frames (pauses, odd-sized frames); both atomic so
    // worker threads may read the clock.
    std::atomic<std::int64_t> _utcFrames{0};
    std::atomic<double> _utcOtherSeconds{0.0};
};

}  // namespace galewright::platform
