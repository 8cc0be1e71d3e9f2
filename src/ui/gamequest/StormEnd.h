#pragma once

#include <string>

namespace galewright::progression {
class PlayerDataManager;
class Quest;
class SkillCatalogue;
}  // namespace galewright::progression

namespace galewright::ui::gamequest {

// Why a storm died and what would help it next time, as the panels that end
// its game tell the player.
struct StormEnd {
    enum class Cause { OverLand, ColdWater, TooWeak };

    // Where the storm died: over land, at sea outside the warm water, or on
    // warm water, where only the cities nearby drain a storm faster than it
    // grows.
    static Cause CauseOf(bool overLand, bool overWarmWater);
    // The sentence that says why ("Your storm died over land.").
    static std::string Reason(Cause cause);
    // What the player can do about it: a tip for the cause, then the first
    // skill that helps with it which the storm lacks and the player can get,
    // and how (the quest that gives it, or its price in the skill tree).
    // playing is the quest being played, when there is one.
    static std::string Advice(Cause cause, const progression::PlayerDataManager& progress,
                              const progression::SkillCatalogue& skills,
                              const progression::Quest* playing);
};

}  // namespace galewright::ui::gamequest
