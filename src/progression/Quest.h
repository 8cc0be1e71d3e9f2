#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "progression/Goal.h"
#include "progression/QuestType.h"

namespace galewright::progression {

// A quest: goals that must all be reached in one game, and the Hurricane
// Points paid the first time they are. One shared instance per quest file
// for the whole run; the completion flags are run-time state.
class Quest {
  public:
    Quest() = default;
    virtual ~Quest() = default;
    Quest(const Quest&) = default;
    Quest& operator=(const Quest&) = default;

    // Hook for quests with effects of their own; none has any yet.
    virtual void Apply() {}

    // Authored.
    std::int32_t id = 0;
    QuestType type = QuestType::Goals;
    std::int32_t maxstrength = 0;
    std::string questName;
    std::int32_t skillPoints = 0;
    std::vector<Goal> goals;
    bool historicalSpawn = false;
    // Asset names of the skills the first completion gives for good, on top
    // of the points: the storm's essential growth comes with the campaign,
    // so no choice in the skill tree can leave a player unable to go on.
    std::vector<std::string> rewardSkills;
    // The file stem; names the historical spawn point.
    std::string assetName;

    // Run-time.
    bool completed = false;
    std::int32_t pageNumber = 0;
};

}  // namespace galewright::progression
