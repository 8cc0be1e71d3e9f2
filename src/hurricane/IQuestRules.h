#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/GameScenario.h"

namespace galewright::progression {
class Quest;
}

namespace galewright::hurricane {

// What the storm, its steering and its spawn need of the scenario and quest
// being played. CurrentQuestRules answers from the values the scene settled;
// tests give their own.
class IQuestRules {
  public:
    virtual ~IQuestRules() = default;
    // True when the storm starts at the quest's historical spawn point.
    [[nodiscard]] virtual bool HistoricalSpawn() const = 0;
    // The quest's asset name, which names its historical spawn point.
    [[nodiscard]] virtual std::string QuestAssetName() const = 0;
    // The quest's strength ceiling; nothing when no quest is being played.
    [[nodiscard]] virtual std::optional<std::int32_t> MaxStrength() const = 0;
    // The scenario being played, which sets the storm's ceilings.
    [[nodiscard]] virtual core::GameScenario Scenario() const = 0;
    // The quest being played, as a failure names it; may be null.
    [[nodiscard]] virtual std::shared_ptr<progression::Quest> Quest() const = 0;
};

}  // namespace galewright::hurricane
