#pragma once

#include <memory>
#include <string>

#include "core/signals/SignalPayloads.h"

// Signals of quest progress.
namespace galewright::signals {

// Every goal of the quest is complete.
struct QuestCompleteSignal {
    const std::shared_ptr<progression::Quest> Quest;
};
// The quest can no longer be completed (the storm died).
struct QuestFailedSignal {
    const std::shared_ptr<progression::Quest> Quest;
    const std::string Reason;
};
// One goal of the quest became complete.
struct GoalCompleteSignal {
    const progression::Goal* const Goal;
};

}  // namespace galewright::signals
