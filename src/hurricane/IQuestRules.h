#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace galewright::hurricane {

// What the storm, its steering and its spawn need of the quest being played.
// CurrentQuestRules answers from PlayerGameData::CurrentQuest; tests give
// their own.
class IQuestRules {
  public:
    virtual ~IQuestRules() = default;
    // True when the storm starts at the quest's historical spawn point.
    [[nodiscard]] virtual bool HistoricalSpawn() const = 0;
    // The quest's asset name, which names its historical spawn point.
    [[nodiscard]] virtual std::string QuestAssetName() const = 0;
    // The quest's strength ceiling; nothing when no quest is being played.
    [[nodiscard]] virtual std::optional<std::int32_t> MaxStrength() const = 0;
};

}  // namespace galewright::hurricane
