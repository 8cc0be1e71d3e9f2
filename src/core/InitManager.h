#pragma once

#include <memory>

namespace galewright::progression {
class Quest;
}

namespace galewright::core {

// Runs first in the game scene: makes sure a quest is selected before anything
// reads it. A game scene opened without a quest (free play from the menu, or
// no menu at all) plays the quest that the scene's quest tracker is
// configured with.
class InitManager {
  public:
    // currentQuest is where the menu left its choice (the scene passes
    // PlayerGameData's); configuredQuest is the tracker's configured quest and
    // may be null while the scene has no tracker.
    InitManager(std::shared_ptr<progression::Quest>& currentQuest,
                std::shared_ptr<progression::Quest> configuredQuest);
    // Nothing to do: the work happens at construction.
    void Initialize() {}
};

}  // namespace galewright::core
