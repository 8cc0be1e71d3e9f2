#pragma once

#include "core/PlayerGameData.h"
#include "hurricane/IQuestRules.h"
#include "progression/Quest.h"

namespace galewright::hurricane {

// The quest being played, as PlayerGameData holds it; with no quest selected,
// a random spawn and the scenario's own ceiling.
class CurrentQuestRules final : public IQuestRules {
  public:
    [[nodiscard]] bool HistoricalSpawn() const override {
        const auto& quest = core::PlayerGameData::CurrentQuest;
        return quest && quest->historicalSpawn;
    }
    [[nodiscard]] std::string QuestAssetName() const override {
        const auto& quest = core::PlayerGameData::CurrentQuest;
        return quest ? quest->assetName : std::string();
    }
    [[nodiscard]] std::optional<std::int32_t> MaxStrength() const override {
        const auto& quest = core::PlayerGameData::CurrentQuest;
        if (!quest) return std::nullopt;
        return quest->maxstrength;
    }
};

}  // namespace galewright::hurricane
