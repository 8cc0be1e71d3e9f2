/*
 * Turns the place where a storm died into the texts shown to the player. CauseOf picks the cause,
 * Reason words it, and Advice joins a fixed tip with at most one skill suggestion. That suggestion
 * comes from an ordered list for the cause, filtered by the player's progress. Nothing here keeps
 * state between calls apart from the constant lists.
 */
#include "ui/gamequest/StormEnd.h"

#include <fmt/format.h>

#include <vector>

#include "progression/PlayerDataManager.h"
#include "progression/Quest.h"
#include "progression/SkillCatalogue.h"

namespace galewright::ui::gamequest {

namespace {

// A skill that helps a storm live longer, and what it does for it.
struct Helper {
    const char* asset;
    const char* effect;
};
constexpr Helper kWarmWaterFeeding{"WarmWaterFeeding", "makes it grow on warm water"};
constexpr Helper kVaporSiphon{"VaporSiphon", "makes it grow on water-vapour clouds"};
constexpr Helper kDeepWarmWater{"DeepWarmWater", "makes it outgrow the drag of coastal cities"};
constexpr Helper kVaporEngine{"VaporEngine", "makes it grow faster on clouds"};
constexpr Helper kGulfStreamFury{"GulfStreamFury", "makes it grow much faster on warm water"};
constexpr Helper kMoistureConveyor{"MoistureConveyor", "makes it grow much faster on clouds"};
constexpr Helper kLandfallEndurance{"LandfallEndurance", "makes it last longer over land"};
constexpr Helper kInlandReach{"InlandReach", "carries it far inland"};

// The skills to suggest for each way of dying, the most needed first: the
// growth a new player lacks comes before what a strong storm adds.
const std::vector<Helper>& HelpersFor(StormEnd::Cause cause) {
    // The lists are built on first use and live until the program ends, so returning a reference
    // to one is sound. Their order decides which skill Advice names.
    static const std::vector<Helper> land{kWarmWaterFeeding, kVaporSiphon,     kLandfallEndurance,
                                          kDeepWarmWater,    kVaporEngine,     kInlandReach,
                                          kGulfStreamFury,   kMoistureConveyor};
    static const std::vector<Helper> cold{kWarmWaterFeeding, kVaporSiphon,    kDeepWarmWater,
                                          kVaporEngine,      kGulfStreamFury, kMoistureConveyor};
    static const std::vector<Helper> weak{kWarmWaterFeeding, kDeepWarmWater,  kVaporSiphon,
                                          kVaporEngine,      kGulfStreamFury, kMoistureConveyor};
    // TooWeak leaves the switch for the return below it, which also gives a value outside the enum
    // a valid list.
    switch (cause) {
        case StormEnd::Cause::OverLand:
            return land;
        case StormEnd::Cause::ColdWater:
            return cold;
        case StormEnd::Cause::TooWeak:
            break;
    }
    return weak;
}

// Only exactly 1 takes the singular: 1 gives "1 point", while 0 and 2 give "0 points" and "2
// points".
std::string Points(std::int32_t n) {
    return fmt::format("{} {}", n, n == 1 ? "point" : "points");
}

}  // namespace

StormEnd::Cause StormEnd::CauseOf(bool overLand, bool overWarmWater) {
    // Land is tested first, so a storm over land counts as OverLand even when overWarmWater is
    // also true.
    if (overLand) return Cause::OverLand;
    return overWarmWater ? Cause::TooWeak : Cause::ColdWater;
}

std::string StormEnd::Reason(Cause cause) {
    switch (cause) {
        case Cause::OverLand:
            return "Your storm died over land.";
        case Cause::ColdWater:
            return "Your storm died over cold water.";
        case Cause::TooWeak:
            break;
    }
    return "Your storm was too weak to grow.";
}

std::string StormEnd::Advice(Cause cause, const progression::PlayerDataManager& progress,
                             const progression::SkillCatalogue& skills,
                             const progression::Quest* playing) {
    std::string advice;
    switch (cause) {
        case Cause::OverLand:
            advice = "Land drains a storm: grow it at sea before landfall.";
            break;
        case Cause::ColdWater:
            advice = "Cold water drains a storm: keep it on the warm water.";
            break;
        case Cause::TooWeak:
            advice = "Coastal cities drain a storm that grows too slowly.";
            break;
    }
    // Walks the list until one skill can be suggested. For OverLand, if the player has
    // WarmWaterFeeding, and VaporSiphon has no rewarding quest, has its prerequisites met and is
    // affordable at 3 points, the tip is followed by VaporSiphon's display name, its effect and
    // "buy it in the skill tree for 3 points."
    for (const Helper& helper : HelpersFor(cause)) {
        const progression::BaseSkill* skill = skills.Find(helper.asset);
        // A skill absent from the catalogue is passed over like one already owned, so neither ends
        // the search.
        if (skill == nullptr || progress.HasSkill(skill)) continue;
        std::string how;
        // The quest is looked up before the prerequisites, so a skill that a quest gives is
        // suggested even when the skill tree would still hold it locked.
        if (const progression::Quest* giver = progress.RewardingQuest(helper.asset)) {
            how = playing && giver->id == playing->id
                      ? "completing this quest gives it"
                      : fmt::format("the {} quest gives it", giver->questName);
        } else if (!progress.PrerequisitesMet(skill)) {
            // Out of reach for now: the skill tree shows it locked.
            continue;
        } else if (progress.CanPurchaseSkill(skill)) {
            how = "buy it in the skill tree for " + Points(skill->cost);
        } else {
            // Prerequisites are met but the purchase is refused, so the text states the price
            // without telling the player to buy.
            how = "it costs " + Points(skill->cost) + " in the skill tree";
        }
        // The leading space separates this sentence from the tip. If every skill is skipped, the
        // tip is returned alone.
        advice += fmt::format(" {} {}: {}.", skill->skillName, helper.effect, how);
        break;
    }
    return advice;
}

}  // namespace galewright::ui::gamequest
