#pragma once

#include "hurricane/IQuestRules.h"

namespace galewright::hurricane {

// No quest: random spawn, the scenario's own strength ceiling.
class NoQuestRules final : public IQuestRules {
  public:
    [[nodiscard]] bool HistoricalSpawn() const override { return false; }
    [[nodiscard]] std::string QuestAssetName() const override { return {}; }
    [[nodiscard]] std::optional<std::int32_t> MaxStrength() const override { return std::nullopt; }
};

}  // namespace galewright::hurricane
