/*
 * Registers the signal types of both scenes on one bus from a single compile-time list.
 */
#include "core/signals/SignalCatalogue.h"

#include "platform/SignalBus.h"

namespace galewright::signals {

namespace {
// The comma fold makes one Declare call per listed type, from left to right.
template <typename... S>
void DeclareEach(platform::SignalBus& bus) {
    (bus.Declare<S>(), ...);
}
}  // namespace

void DeclareAllSignals(platform::SignalBus& bus) {
    // A new signal must be added here by hand, since including its header declares nothing on the
    // bus. CloudSignal is left out because it serves only as the base of the cloud signals.
    DeclareEach<GameReadySignal, GameResetSignal, GameOverSignal, GamePauseToggleSignal,
                GameFastForwardSignal, MainMenuSignal, SummaryToggleSignal, QuestCompleteSignal,
                QuestFailedSignal, GoalCompleteSignal, AreaDamageSignal, HurricaneSpeedSignal,
                HurricaneTurnStartSignal, HurricaneTurnEndSignal, CloudEnterSignal, CloudExitSignal,
                CloudDrainedSignal, WaterZoneEnterSignal, WaterZoneExitSignal, PurchaseSkillSignal,
                SkillButtonSignal, SkillPointChangeSignal, SkillTreeUIToggleSignal,
                ToggleSettingsSignal, ToggleTutorialSignal, ChooseScenarioSignal,
                PlayScenarioSignal, PlayScenarioQuestSignal, PageBackSignal, SocialLoggedInSignal,
                SocialShowLeaderboardSignal, SocialNewScoreSignal>(bus);
}

}  // namespace galewright::signals
