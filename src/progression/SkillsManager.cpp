/*
 * Turns the names of the owned skills into the aggregate that consumers read, and counts the
 * skills that can be bought now. A rebuild runs on either of two signals, on a direct call or on
 * the first read, and updates the same aggregate object in place.
 */
#include "progression/SkillsManager.h"

#include <string>

#include <fmt/format.h>

#include "core/signals/SkillSignals.h"
#include "platform/SignalBus.h"
#include "progression/ISkillProgress.h"
#include "services/IFeatureLogger.h"

namespace galewright::progression {

SkillsManager::SkillsManager(services::IFeatureLogger& logger, platform::SignalBus& signalBus,
                             const ISkillProgress& playerDataManager, SkillCatalogue catalogue)
    : _logger(logger), _playerDataManager(playerDataManager), _catalogue(std::move(catalogue)) {
    // The pointers must come from the member, since the parameter has been moved from by now. They
    // stay valid as long as _catalogue keeps its records.
    for (const auto& s : _catalogue.abilities) _allUpgrades.push_back(s.get());
    for (const auto& s : _catalogue.strength) _allUpgrades.push_back(s.get());
    for (const auto& s : _catalogue.capacity) _allUpgrades.push_back(s.get());

    _subscriptions.Add(
        signalBus.Subscribe<signals::SkillPointChangeSignal>([this] { GenerateSkillAggregate(); }));
    _subscriptions.Add(
        signalBus.Subscribe<signals::PurchaseSkillSignal>([this] { GenerateSkillAggregate(); }));
}

const PlayerSkillAggregate& SkillsManager::SkillsAggregate() const {
    // The acquire pairs with the release store at the end of the build: a thread that sees true
    // also sees the fields that build wrote.
    if (!_built.load(std::memory_order_acquire)) {
        // Main thread only, as the signals' rebuilds: a const call may build.
        const_cast<SkillsManager&>(*this).GenerateSkillAggregate();
    }
    return _skillsAggregate;
}

void SkillsManager::GenerateSkillAggregate() {
    const auto purchased = _playerDataManager.PurchasedSkills();
    // A skill a quest gives is never also among the bought ones: the progress
    // pays back such a purchase.
    std::vector<std::string> owned(purchased.begin(), purchased.end());
    for (std::string& name : _playerDataManager.GrantedSkills()) owned.push_back(std::move(name));
    // All three calls get the full list of names, whatever kind each name belongs to.
    _skillsAggregate.SetAbilities(_catalogue.abilities, owned);
    _skillsAggregate.SetStrengths(_catalogue.strength, owned);
    _skillsAggregate.SetCapacity(_catalogue.capacity, owned);

    // These totals cover the whole catalogue, not just the owned skills, and serve only the trace
    // line.
    const auto total = [](const auto& skills) {
        std::int64_t sum = 0;
        for (const auto& s : skills) sum += s->cost;
        return sum;
    };
    const std::int64_t capacity = total(_catalogue.capacity);
    const std::int64_t strength = total(_catalogue.strength);
    const std::int64_t ability = total(_catalogue.abilities);
    _logger.Trace(fmt::format("TotalPoints {} Capacity {} Strength {} Ability {}",
                              capacity + strength + ability, capacity, strength, ability));
    if (!_built.load(std::memory_order_relaxed)) _built.store(true, std::memory_order_release);
}

std::int32_t SkillsManager::NumberOfUpgradesCanBePurchased() const {
    std::int32_t count = 0;
    for (const BaseSkill* skill : _allUpgrades) {
        // Each skill is compared with the full points in hand, with nothing set aside for the
        // others: with 3 points, two skills costing 3 can both count.
        if (skill->cost <= _playerDataManager.SkillPoints() &&
            _playerDataManager.CanPurchaseSkill(*skill)) {
            ++count;
        }
    }
    return count;
}

}  // namespace galewright::progression
