#include "progression/CampaignSkills.h"

#include <array>

#include "progression/SkillCatalogue.h"

namespace galewright::progression {

namespace {

constexpr std::array<std::string_view, 34> kBuyingOrder{
    // Growth first: without these the storm cannot gain strength.
    "WarmWaterFeeding", "VaporSiphon",
    // The one-point openers of every branch.
    "StormSurge", "ShearingWinds", "TightTurns", "PanicBuying", "Complacency",
    // The second tier.
    "DeepWarmWater", "VaporEngine", "RisingTide", "HardLandfall", "RoofRipper", "StandingWater",
    "SecondWind", "ForwardSpeed", "FeedingFrenzy", "Gridlock", "MixedMessages", "LandfallEndurance",
    "EmptyShelves", "ConflictingOrders",
    // The third tier.
    "GulfStreamFury", "MoistureConveyor", "WallOfWater", "FlatteningGusts", "RavenousEye",
    "JetStream", "JammedHighways", "Waterlogged", "EndlessSpin",
    // The tops of the branches.
    "CrushingLandfall", "InlandReach", "TooLittleTooLate", "TotalConfusion"};

}  // namespace

std::span<const std::string_view> CampaignSkills::BuyingOrder() {
    return kBuyingOrder;
}

std::vector<std::shared_ptr<Quest>> CampaignSkills::CampaignOrder(
    std::vector<std::shared_ptr<Quest>> realistic,
    std::vector<std::shared_ptr<Quest>> globalWarming) {
    std::vector<std::shared_ptr<Quest>> campaign = std::move(realistic);
    campaign.insert(campaign.end(), globalWarming.begin(), globalWarming.end());
    return campaign;
}

std::int64_t CampaignSkills::PointsBefore(std::span<const std::shared_ptr<Quest>> campaign,
                                          std::int32_t questId) {
    std::int64_t points = 0;
    for (const auto& quest : campaign) {
        if (quest->id == questId) break;
        points += quest->skillPoints;
    }
    return points;
}

std::vector<std::string> CampaignSkills::Affordable(const SkillCatalogue& catalogue,
                                                    std::int64_t points) {
    std::vector<std::string> owned;
    for (const std::string_view name : kBuyingOrder) {
        const BaseSkill* skill = catalogue.Find(name);
        if (!skill) continue;
        if (skill->cost > points) break;
        points -= skill->cost;
        owned.emplace_back(name);
    }
    return owned;
}

}  // namespace galewright::progression
