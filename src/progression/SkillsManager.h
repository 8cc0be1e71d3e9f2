#pragma once

#include <atomic>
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
    // Takes the loaded catalogue and subscribes to the point and purchase
    // signals. The aggregate is built at the first call that asks for it, so
    // a progress still being read at launch is not waited for here.
    SkillsManager(services::IFeatureLogger& logger, platform::SignalBus& signalBus,
                  const ISkillProgress& playerDataManager, SkillCatalogue catalogue);
    SkillsManager(const SkillsManager&) = delete;
    SkillsManager& operator=(const SkillsManager&) = delete;

    // The one aggregate; never replaced, so consumers may keep the reference.
    // The first call (on the main thread, before any other thread reads it)
    // builds it.
    [[nodiscard]] const PlayerSkillAggregate& SkillsAggregate() const;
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
    // Set once, by the first build: the other threads only ever read it.
    std::atomic<bool> _built{false};
    platform::SubscriptionSet _subscriptions;
};

}  // namespace galewright::progression
