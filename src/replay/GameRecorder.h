#pragma once

#include <cstddef>
#include <memory>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/Subscription.h"
#include "replay/ReplayWriter.h"

namespace galewright::platform {
class IPointerButton;
class SignalBus;
}  // namespace galewright::platform

namespace galewright::progression {
class ISkillProgress;
}

namespace galewright::replay {

// Records one game as it is played: the turn buttons, the speed and pause
// toggles, retries, panels holding the game, skills the storm comes to own,
// and each tick's clock reading, in the order the simulation meets them.
class GameRecorder {
  public:
    // What the recorder listens to; all outlive it.
    struct Sources {
        platform::SignalBus& signalBus;
        platform::IPointerButton& turnLeft;
        platform::IPointerButton& turnRight;
        const progression::ISkillProgress& skills;
    };

    // Writes the header to out at once and records from then on.
    GameRecorder(Sources sources, std::unique_ptr<std::ostream> out, const ReplayHeader& header);
    GameRecorder(const GameRecorder&) = delete;
    GameRecorder& operator=(const GameRecorder&) = delete;

    // The skills the storm owns now: bought, then given by quests.
    static std::vector<std::string> OwnedSkills(const progression::ISkillProgress& skills);

    // Before every simulation tick, with the clock reading the tick is given.
    void Tick(platform::UtcTime reading);
    // A panel started or stopped holding the game.
    void PanelHold(bool held);
    // Writes the game's end with its totals; later records are dropped.
    void Finish(const nlohmann::ordered_json& totals);
    // Writes the records of the game so far, played again from an earlier
    // recording, before the game goes on (their end, if any, is left out).
    void Continue(std::span<const ReplayRecord> records);
    // Bytes written so far.
    [[nodiscard]] std::size_t BytesWritten() const { return _writer.BytesWritten(); }

  private:
    void Add(const ReplayRecord& record);
    void NoteSkills();

    const progression::ISkillProgress& _skills;
    std::unique_ptr<std::ostream> _out;
    ReplayWriter _writer;
    std::set<std::string> _owned;
    bool _finished = false;
    platform::SubscriptionSet _subscriptions;
};

}  // namespace galewright::replay
