#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "progression/Quest.h"

namespace galewright::progression {

class SkillCatalogue;

// How a player of the campaign spends Hurricane Points. The content check
// plays every quest with each, so that the campaign is completable both for
// a player who buys well and for one who buys as badly as the tree allows.
enum class CampaignBuyer {
    // Saves up for the next skill of BuyingOrder() and buys it.
    Useful,
    // Spends every point as it comes on the least useful skill it can
    // afford, by LeastUsefulFirst().
    Adversarial,
};

// The skills a player owns when starting a quest of the campaign, which is
// how the headless bot is equipped to check that every quest can be
// completed.
//
// The campaign runs through the realistic quests in id order (1 to 25), then
// the global-warming ones (101 to 105). After each quest the player has its
// Hurricane Points and its reward skills, and spends the points at once, as
// far as the buyer wants to: only on skills the skill tree sells (not owned,
// not a quest's reward) whose prerequisites it owns, as the tree enforces
// them. Points a buyer keeps carry over to the next quest.
class CampaignSkills {
  public:
    // The useful buyer's order: asset names, every skill of the catalogue
    // once, each after a skill it depends on.
    static std::span<const std::string_view> BuyingOrder();
    // The adversarial buyer's ranking: every skill once, the least useful
    // to the storm first.
    static std::span<const std::string_view> LeastUsefulFirst();

    // The campaign's quests in playing order: realistic, then global warming.
    static std::vector<std::shared_ptr<Quest>> CampaignOrder(
        std::vector<std::shared_ptr<Quest>> realistic,
        std::vector<std::shared_ptr<Quest>> globalWarming);

    // Hurricane Points paid by the quests before the one with this id, in
    // campaign order; all of them when the id is not in the campaign.
    static std::int64_t PointsBefore(std::span<const std::shared_ptr<Quest>> campaign,
                                     std::int32_t questId);

    // What the buyer owns when it starts the quest with this id (after the
    // whole campaign when the id is not in it): the reward skills of the
    // quests before it, then its purchases, in the order it got them. Names
    // the catalogue does not hold are left out.
    static std::vector<std::string> OwnedAt(const SkillCatalogue& catalogue,
                                            std::span<const std::shared_ptr<Quest>> campaign,
                                            std::int32_t questId, CampaignBuyer buyer);
};

}  // namespace galewright::progression
