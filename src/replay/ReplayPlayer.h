#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "replay/ReplayRecord.h"

namespace galewright::platform {
class PointerButton;
class SignalBus;
}  // namespace galewright::platform

namespace galewright::core {
class GameManager;
class TickClock;
}  // namespace galewright::core

namespace galewright::replay {

// Plays a recording into a game scene in place of the player: presses the
// turn buttons, fires the speed, pause and retry signals, holds the game as
// the panels did, gives the storm the skills it came to own, and runs each
// tick on the clock reading it had.
class ReplayPlayer {
  public:
    // The parts of the game scene a replay drives; all outlive the player.
    struct Target {
        platform::SignalBus& signalBus;
        platform::PointerButton& turnLeft;
        platform::PointerButton& turnRight;
        core::GameManager& game;
        core::TickClock& clock;
        // Makes the storm own the skill (by asset name) from now on.
        std::function<void(const std::string&)> ownSkill;
    };

    // The recording must outlive the player.
    ReplayPlayer(const Replay& replay, Target target);

    // One rendered frame: the inputs due, then as many ticks as the frame's
    // seconds times the speed allow at the game's own tick length (a game
    // paused in the recording waits only for its next input).
    void Frame(float deltaTime, float speed = 1.0f);
    // Plays the records up to the next tick and that tick; false at the end.
    bool StepTick();
    // True once every record has been played, or the game has left the
    // recording behind.
    [[nodiscard]] bool Finished() const { return _diverged || _next >= _replay.records.size(); }
    // True when the game stopped while the recording has ticks to come: in
    // play ticks only run while the game plays, so this game is not the one
    // recorded.
    [[nodiscard]] bool Diverged() const { return _diverged; }
    // Ticks played so far and in the whole recording.
    [[nodiscard]] std::int64_t TicksPlayed() const { return _ticksPlayed; }
    [[nodiscard]] std::int64_t TicksRecorded() const { return _ticksRecorded; }

  private:
    // Plays the records before the next tick.
    void PlayInputs();
    void Play(const ReplayRecord& record);

    const Replay& _replay;
    Target _target;
    std::size_t _next = 0;
    bool _diverged = false;
    float _accumulator = 0.0f;
    std::int64_t _ticksPlayed = 0;
    std::int64_t _ticksRecorded = 0;
};

}  // namespace galewright::replay
