#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ISimulationStep.h"
#include "core/PlayedScenario.h"
#include "platform/Observable.h"
#include "platform/Subscription.h"

namespace galewright::damage {
class GameStatManager;
class MapManager;
class PlayerArea;
}  // namespace galewright::damage
namespace galewright::hurricane {
class HurricaneManager;
}
namespace galewright::platform {
class Log;
class SignalBus;
}  // namespace galewright::platform
namespace galewright::progression {
class Goal;
class Quest;
enum class GoalMeasure : std::uint8_t;
enum class GoalScope : std::uint8_t;
}  // namespace galewright::progression

namespace galewright::gamequest {

class IAreaMarkerFactory;
class IGoalRow;
class IGoalRowFactory;

// Follows the quest being played: tests every open goal each simulation tick
// against the storm, the game's statistics and the areas' damage, ticks the
// goal rows, and completes the quest when all its goals are reached. In free
// play it tracks no goals and ends the game after ten minutes of game time.
// Main thread only; the damage counters it reads are written by the area
// worker and read atomically.
class CurrentQuest final : public core::ISimulationStep {
  public:
    static constexpr std::int32_t _secondsIn10Minutes = 600;
    static constexpr std::int64_t _ticksEvery10Minutes = 18000;

    // configuredQuest is the quest the scene plays in free play.
    explicit CurrentQuest(std::shared_ptr<progression::Quest> configuredQuest);
    CurrentQuest(const CurrentQuest&) = delete;
    CurrentQuest& operator=(const CurrentQuest&) = delete;
    ~CurrentQuest() override;

    struct Collaborators {
        platform::SignalBus& signalBus;
        platform::Log& log;
        const hurricane::HurricaneManager& hurricaneManager;
        const damage::GameStatManager& gameStatManager;
        const damage::MapManager& mapManager;
        IGoalRowFactory& goalFactory;
        IAreaMarkerFactory& areaIndicatorFactory;
        // The scenario and quest the scene settled: free play tracks no goals.
        core::PlayedScenario played;
    };
    // Keeps the collaborators and, in quest mode, subscribes to the game's
    // signals. The map manager must have subscribed its reload to
    // GameResetSignal already, so that Reset binds goals to the new areas.
    void Init(const Collaborators& collaborators);
    // Re-arms the quest and every goal for a fresh game.
    void Reset();
    // Tests the open goals (quest mode) or counts down (free play).
    void Tick() override;

    // The quest being played.
    std::shared_ptr<progression::Quest> Current;
    // The header line above the goal rows.
    platform::ObservableValue<std::string> QuestName;

    std::int64_t TotalCountryDamage = 0;
    std::int64_t TotalCountryKilled = 0;
    std::int64_t TotalCountryEvacuated = 0;
    std::int64_t WaterVaporDrained = 0;
    std::int64_t TotalCountryPrepared = 0;
    std::int64_t TotalCountryFloodDamage = 0;
    std::int64_t TotalCountryStructureDamage = 0;

    // The areas of the country the country goals measure.
    [[nodiscard]] const std::vector<damage::PlayerArea*>& GoalCountryAreas() const {
        return goalCountryAreas;
    }
    // Free-play ticks counted so far.
    [[nodiscard]] std::int64_t FreePlayTicks() const { return _freePlayTimer; }

  private:
    void InitGoals();
    void TickQuest();
    void TickFreePlay();
    void SumCountryTotals();
    [[nodiscard]] bool Test(progression::Goal& goal);
    // Whether the storm is over the goal's place; always, for the whole map.
    [[nodiscard]] bool StormOver(const progression::Goal& goal, progression::GoalScope scope) const;
    // The game-wide figure of a measure.
    [[nodiscard]] std::int64_t GameMeasure(progression::GoalMeasure measure) const;
    // The tracked country's total of a measure.
    [[nodiscard]] std::int64_t CountryMeasure(progression::GoalMeasure measure) const;
    // Records the place under a storm of the goal's category; true once enough are hit.
    [[nodiscard]] bool CountHit(progression::Goal& goal, progression::GoalMeasure measure) const;

    std::unique_ptr<Collaborators> _c;
    bool _questMode = false;
    // The goal rows by goal name; exists once the game is ready.
    std::unique_ptr<std::map<std::string, IGoalRow*>> _questGoalToggles;
    std::vector<damage::PlayerArea*> goalCountryAreas;
    std::int64_t _freePlayTimer = 0;
    platform::SubscriptionSet _subscriptions;
};

}  // namespace galewright::gamequest
