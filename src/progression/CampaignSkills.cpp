#include "progression/CampaignSkills.h"

#include <algorithm>
#include <array>

#include "progression/SkillCatalogue.h"
#include "progression/SkillRules.h"

namespace galewright::progression {

namespace {

constexpr std::array<std::string_view, 34> kBuyingOrder{
    // Growth first: without these the storm cannot gain strength (quest 1
    // gives them, so the buyer finds them owned).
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

// Hand-made, worst first, by what each skill does for a storm that must
// complete quests. It is adversarial because the buyer always takes the
// first skill of this list it can, so it leaves the storm's growth for last
// and spends first on skills that do nothing for it or work against goals.
constexpr std::array<std::string_view, 34> kLeastUsefulFirst{
    // Slower preparation and evacuation: they work against every goal that
    // asks for people to prepare or evacuate, and add little else.
    "TotalConfusion", "TooLittleTooLate", "JammedHighways", "ConflictingOrders", "MixedMessages",
    "Gridlock", "EmptyShelves", "Complacency", "PanicBuying",
    // Faster travel speeds: only used when the player picks a higher speed.
    "JetStream", "ForwardSpeed",
    // Floods that recede more slowly: a little more flood damage, late on.
    "Waterlogged", "StandingWater",
    // More damage, and some strength from it, once the storm is strong.
    "CrushingLandfall", "FlatteningGusts", "WallOfWater", "RavenousEye", "HardLandfall",
    "RoofRipper", "RisingTide", "FeedingFrenzy", "ShearingWinds", "StormSurge",
    // Turning: steering round land and onto clouds keeps the storm alive.
    "EndlessSpin", "SecondWind", "TightTurns",
    // Endurance over land, for goals inland.
    "InlandReach", "LandfallEndurance",
    // Growth: what makes the storm strong at all.
    "MoistureConveyor", "GulfStreamFury", "VaporEngine", "DeepWarmWater", "VaporSiphon",
    "WarmWaterFeeding"};

// A player part-way through the campaign: what they own and hold.
class Player {
  public:
    Player(const SkillCatalogue& catalogue, std::span<const std::shared_ptr<Quest>> campaign)
        : _catalogue(catalogue) {
        for (const auto& quest : campaign) {
            _rewards.insert(_rewards.end(), quest->rewardSkills.begin(), quest->rewardSkills.end());
        }
    }

    void Complete(const Quest& quest) {
        _points += quest.skillPoints;
        for (const std::string& name : quest.rewardSkills) {
            if (_catalogue.Find(name) != nullptr && !Owns(name)) _owned.push_back(name);
        }
    }

    // Buys from the ranking as the buyer wants to, until it stops.
    void Spend(std::span<const std::string_view> ranking, bool savesForNext) {
        for (bool bought = true; bought;) {
            bought = false;
            for (const std::string_view name : ranking) {
                const BaseSkill* skill = _catalogue.Find(name);
                if (skill == nullptr || !Sold(*skill)) continue;
                if (skill->cost > _points) {
                    if (savesForNext) return;
                    continue;
                }
                _points -= skill->cost;
                _owned.emplace_back(name);
                bought = true;
                break;
            }
        }
    }

    [[nodiscard]] const std::vector<std::string>& Owned() const { return _owned; }

  private:
    [[nodiscard]] bool Owns(std::string_view name) const {
        return std::find(_owned.begin(), _owned.end(), name) != _owned.end();
    }

    // What the skill tree would let the player buy, points aside.
    [[nodiscard]] bool Sold(const BaseSkill& skill) const {
        if (Owns(skill.AssetName)) return false;
        if (std::find(_rewards.begin(), _rewards.end(), skill.AssetName) != _rewards.end()) {
            return false;
        }
        return PrerequisitesMet(skill, [this](const BaseSkill& s) { return Owns(s.AssetName); });
    }

    const SkillCatalogue& _catalogue;
    std::vector<std::string> _rewards;
    std::vector<std::string> _owned;
    std::int64_t _points = 0;
};

}  // namespace

std::span<const std::string_view> CampaignSkills::BuyingOrder() {
    return kBuyingOrder;
}

std::span<const std::string_view> CampaignSkills::LeastUsefulFirst() {
    return kLeastUsefulFirst;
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

std::vector<std::string> CampaignSkills::OwnedAt(const SkillCatalogue& catalogue,
                                                 std::span<const std::shared_ptr<Quest>> campaign,
                                                 std::int32_t questId, CampaignBuyer buyer) {
    Player player(catalogue, campaign);
    for (const auto& quest : campaign) {
        if (quest->id == questId) break;
        player.Complete(*quest);
        if (buyer == CampaignBuyer::Useful) {
            player.Spend(kBuyingOrder, true);
        } else {
            player.Spend(kLeastUsefulFirst, false);
        }
    }
    return player.Owned();
}

}  // namespace galewright::progression
