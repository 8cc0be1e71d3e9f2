#pragma once

#include <memory>

#include "core/GameScenario.h"
#include "core/signals/SignalPayloads.h"

// Signals of the main menu's pages.
namespace galewright::signals {

// A scenario was chosen; the menu moves on to its next page.
struct ChooseScenarioSignal {
    const core::GameScenario Scenario;
};
// A free-play game of the scenario is to start.
struct PlayScenarioSignal {
    const core::GameScenario Scenario;
};
// A quest of the scenario is to start.
struct PlayScenarioQuestSignal {
    const core::GameScenario Scenario;
    const std::shared_ptr<progression::Quest> Quest;
};
// Back to the previous menu page.
struct PageBackSignal {};

}  // namespace galewright::signals
