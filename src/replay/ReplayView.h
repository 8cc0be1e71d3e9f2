#pragma once

#include <string>

namespace galewright::replay {

// How a recording is being watched: paused or not, and how many times faster
// than it was played (1, 2, 4, 8 or 16). It only changes the watching; the
// recorded game's own pauses and speed come from the recording.
class ReplayView {
  public:
    static constexpr float kFastest = 16.0f;

    // Pauses the watching, or plays it on.
    void TogglePause() { _paused = !_paused; }
    // Twice as fast, up to kFastest; plays on when paused.
    void Faster();
    // Half as fast, down to the recorded speed; plays on when paused.
    void Slower();
    // The fast-forward button and key: the next speed up, after the fastest
    // the recorded speed again; plays on when paused.
    void CycleFaster();

    [[nodiscard]] bool Paused() const { return _paused; }
    // Times faster than recorded, whether paused or not.
    [[nodiscard]] float Speed() const { return _speed; }
    // The recorded seconds played per second watched: 0 while paused.
    [[nodiscard]] float Rate() const { return _paused ? 0.0f : _speed; }
    // What the screen says while a recording plays: "Replay 4x", and
    // "paused" after it while paused.
    [[nodiscard]] std::string Label() const;

  private:
    float _speed = 1.0f;
    bool _paused = false;
};

}  // namespace galewright::replay
