#pragma once

#include "core/signals/GameSignals.h"
#include "core/signals/HurricaneSignals.h"
#include "core/signals/MenuSignals.h"
#include "core/signals/QuestSignals.h"
#include "core/signals/SettingsSignals.h"
#include "core/signals/SkillSignals.h"
#include "core/signals/SocialSignals.h"

namespace galewright::platform {
class SignalBus;
}

namespace galewright::signals {

// Declares every signal of the game on the bus; called once, application-wide,
// so both scenes share one catalogue.
void DeclareAllSignals(platform::SignalBus& bus);

}  // namespace galewright::signals
