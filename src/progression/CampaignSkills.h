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

// The skills a player is expected to own when starting a quest of the
// campaign, which is how the headless bot is equipped to check that every
// quest can be completed.
//
// The campaign runs through the realistic quests in id order (1 to 25), then
// the global-warming ones (101 to 105). Before a quest the player holds the
// Hurricane Points paid by every quest before it in that order. The bot
// spends them in the fixed buying order below, as far as they go: it owns the
// longest run of skills from the start of the order whose summed cost the
// points cover, and keeps the rest of the points. The order feeds the storm
// first (warm water, water vapour), then takes the cheap openers of each
// branch, and every skill comes after a skill it depends on, so the skill
// tree's prerequisites always hold.
class CampaignSkills {
  public:
    // Asset names in buying order; every skill of the catalogue once.
    static std::span<const std::string_view> BuyingOrder();

    // The campaign's quests in playing order: realistic, then global warming.
    static std::vector<std::shared_ptr<Quest>> CampaignOrder(
        std::vector<std::shared_ptr<Quest>> realistic,
        std::vector<std::shared_ptr<Quest>> globalWarming);

    // Hurricane Points paid by the quests before the one with this id, in
    // campaign order; all of them when the id is not in the campaign.
    static std::int64_t PointsBefore(std::span<const std::shared_ptr<Quest>> campaign,
                                     std::int32_t questId);

    // The skills bought with the points under the buying order; names the
    // catalogue does not hold are skipped (and cost nothing).
    static std::vector<std::string> Affordable(const SkillCatalogue& catalogue,
                                               std::int64_t points);
};

}  // namespace galewright::progression
