#pragma once

#include <utility>

#include "core/PlayedScenario.h"
#include "hurricane/IQuestRules.h"
#include "progression/Quest.h"

namespace galewright::hurricane {

// The scenario and quest the game scene settled; with no quest, a random
// spawn and the scenario's own ceiling.
class CurrentQuestRules final : public IQuestRules {
  public:
    explicit CurrentQuestRules(core::PlayedScenario played) : _played(std::move(played)) {}
    [[nodiscard]] bool HistoricalSpawn() const override {
        return _played.quest && _played.quest->historicalSpawn;
    }
    [[nodiscard]] std::string QuestAssetName() const override {
        return _played.quest ? _played.quest->assetName : std::string();
    }
    [[nodiscard]] std::optional<std::int32_t> MaxStrength() const override {
        if (!_played.quest) return std::nullopt;
        return _played.quest->maxstrength;
    }
    [[nodiscard]] core::GameScenario Scenario() const override { return _played.scenario; }
    [[nodiscard]] std::shared_ptr<progression::Quest> Quest() const override {
        return _played.quest;
    }

  private:
    core::PlayedScenario _played;
};

}  // namespace galewright::hurricane
