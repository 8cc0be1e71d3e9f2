#include "replay/ReplayPlayer.h"

#include "core/GameManager.h"
#include "core/TickClock.h"
#include "core/signals/GameSignals.h"
#include "platform/PointerButton.h"
#include "platform/SignalBus.h"

namespace galewright::replay {

using namespace galewright::signals;

ReplayPlayer::ReplayPlayer(const Replay& replay, Target target)
    : _replay(replay), _target(std::move(target)), _ticksRecorded(replay.Ticks()) {}

void ReplayPlayer::Frame(float deltaTime, float speed) {
    PlayInputs();
    if (!_target.game.Playing()) {
        // In play, ticks only run while the game plays, and every pause ends
        // in an input played above: a game stopped before a recorded tick has
        // gone another way than the one recorded.
        _diverged = !Finished();
        return;
    }
    // The game's own accumulator, so that a headless replay runs each frame's
    // ticks as the headless game did.
    _accumulator += deltaTime * speed;
    while (!Finished() && _accumulator >= _target.game.TimeSpeed()) {
        _accumulator -= _target.game.TimeSpeed();
        StepTick();
        if (!_target.game.Playing()) break;
    }
}

bool ReplayPlayer::StepTick() {
    PlayInputs();
    if (Finished()) return false;
    const ReplayRecord& tick = _replay.records[_next++];
    _target.clock.Latch(tick.clock);
    ++_ticksPlayed;
    _target.game.StepTick();
    // What followed the tick reaches the game now; the next tick sees it
    // either way, and a recording's end is played with its last tick.
    PlayInputs();
    return true;
}

void ReplayPlayer::PlayInputs() {
    while (!Finished() && _replay.records[_next].kind != ReplayRecord::Kind::Tick) {
        Play(_replay.records[_next++]);
    }
}

void ReplayPlayer::Play(const ReplayRecord& record) {
    switch (record.kind) {
        case ReplayRecord::Kind::SkillBought:
            _target.ownSkill(record.skill);
            return;
        case ReplayRecord::Kind::Tick:
        case ReplayRecord::Kind::End:
        case ReplayRecord::Kind::Over:
            return;
        case ReplayRecord::Kind::Input:
            break;
    }
    auto& bus = _target.signalBus;
    switch (record.input) {
        case ReplayInput::TurnLeftDown:
            _target.turnLeft.PointerDown();
            break;
        case ReplayInput::TurnRightDown:
            _target.turnRight.PointerDown();
            break;
        case ReplayInput::TurnLeftUp:
            _target.turnLeft.PointerUp();
            break;
        case ReplayInput::TurnRightUp:
            _target.turnRight.PointerUp();
            break;
        case ReplayInput::PauseToggle:
            bus.Fire(GamePauseToggleSignal{});
            break;
        case ReplayInput::FastForwardToggle:
            bus.Fire(GameFastForwardSignal{});
            break;
        case ReplayInput::Retry:
            bus.Fire(GameResetSignal{});
            break;
        case ReplayInput::PanelHeld:
            _target.game.HoldForPanel(true);
            break;
        case ReplayInput::PanelReleased:
            _target.game.HoldForPanel(false);
            break;
    }
}

}  // namespace galewright::replay
