#pragma once

#include <cstdint>
#include <vector>

#include "platform/Subscription.h"
#include "progression/PlayerSkillAggregate.h"
#include "progression/SkillCatalogue.h"

namespace galewright::platform {
class SignalBus;
}
namespace galewright::services {
class IFeatureLogger;
}

namespace galewright::progression {

class ISkillProgress;

// Holds the whole skill catalogue for the run and folds the owned skills
// (bought, and granted by quests) into the one PlayerSkillAggregate that the
// simulation reads. Rebuilds it whenever skill points change or a skill is
// bought. Main thread only, except that the
// aggregate's fields may be read from any thread.
class SkillsManager {
  public:
    // Takes the loaded catalogue, subscribes to the point and purchase
    // signals and builds the aggregate once.
    SkillsManager(services::IFeatureLogger& logger, platform::SignalBus& signalBus,
                  const ISkillProgress& playerDataManager, SkillCatalogue catalogue);
    SkillsManager(const SkillsManager&) = delete;
    SkillsManager& operator=(const SkillsManager&) = delete;

    // The one aggregate; never replaced, so consumers may keep the reference.
    [[nodiscard]] const PlayerSkillAggregate& SkillsAggregate() const { return _skillsAggregate; }
    // Unowned skills whose cost the points in hand cover (prerequisites aside).
    [[nodiscard]] std::int32_t NumberOfUpgradesCanBePurchased() const;
    // Every skill: the abilities, then the strength skills, then the capacity
    // skills, each in load order.
    [[nodiscard]] const std::vector<const BaseSkill*>& AllUpgrades() const { return _allUpgrades; }
    // The catalogue by kind.
    [[nodiscard]] const SkillCatalogue& Catalogue() const { return _catalogue; }

    // Builds the aggregate again from the progress: the signals do it in
    // play, a replay's purchases come this way without them.
    void GenerateSkillAggregate();

  private:
    services::IFeatureLogger& _logger;
    const ISkillProgress& _playerDataManager;
    SkillCatalogue _catalogue;
    std::vector<const BaseSkill*> _allUpgrades;
    PlayerSkillAggregate _skillsAggregate;
    platform::SubscriptionSet _subscriptions;
};

}  // namespace galewright::progression
