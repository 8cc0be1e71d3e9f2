#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "progression/GoalType.h"
#include "progression/GoalTypeRow.h"
#include "progression/IAreaMarker.h"

namespace galewright::damage {
class PlayerArea;
}

namespace galewright::progression {

// One goal of a quest: authored parameters, and the progress of the current
// game, which the quest tracker resets and updates.
class Goal {
  public:
    Goal() = default;
    virtual ~Goal() = default;
    Goal(const Goal&) = default;
    Goal& operator=(const Goal&) = default;

    // Hook for goals with effects of their own; none has any yet.
    virtual void Apply() {}

    // The field an area goal of the measure keeps its progress in; nothing
    // for a measure no area goal counts.
    static std::int64_t Goal::*AreaProgress(GoalMeasure measure) {
        switch (measure) {
            case GoalMeasure::StructureDamage:
                return &Goal::totalStructureDamage;
            case GoalMeasure::FloodDamage:
                return &Goal::totalFloodDamage;
            case GoalMeasure::Damage:
                return &Goal::totalAreaDamage;
            case GoalMeasure::Deaths:
                return &Goal::totalAreaKills;
            case GoalMeasure::Evacuated:
                return &Goal::totalAreaEvacuated;
            case GoalMeasure::Prepared:
                return &Goal::totalAreaPrepared;
            default:
                return nullptr;
        }
    }

    // Authored.
    std::string name;  // display text, unique within its quest
    GoalType type = GoalType::HurricaneCategory;
    std::int32_t value = 0;
    std::int32_t value2 = 0;
    std::string textValue;  // area or country name for the place-bound types

    // Progress of the current game.
    bool completed = false;
    damage::PlayerArea* goalArea = nullptr;
    std::int64_t totalAreaDamage = 0;
    std::int64_t totalAreaKills = 0;
    std::int64_t totalAreaEvacuated = 0;
    std::int64_t totalAreaPrepared = 0;
    std::int64_t totalFloodDamage = 0;
    std::int64_t totalStructureDamage = 0;
    std::map<std::int32_t, std::string> areasHit;
    std::map<std::string, std::string> countriesHit;
    std::map<std::string, std::string> provincesHit;
    // The marker over goalArea while it is shown; expired once removed or
    // gone with an earlier scene.
    std::weak_ptr<IAreaMarker> AreaIndicator;
};

}  // namespace galewright::progression
