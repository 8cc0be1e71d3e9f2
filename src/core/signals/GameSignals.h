#pragma once

#include "core/signals/SignalPayloads.h"

// Signals of the game's life cycle and of damage reports.
namespace galewright::signals {

// The game has started: the map is loaded and the workers run.
struct GameReadySignal {};
// The player retries a failed quest: every part of the world resets.
struct GameResetSignal {};
// The game has ended (quest complete or failed, or free-play time over).
struct GameOverSignal {};
// The pause button was pressed.
struct GamePauseToggleSignal {};
// The fast-forward button was pressed.
struct GameFastForwardSignal {};
// The settings panel asks to save and leave for the menu.
struct MainMenuSignal {};
// Show or hide the end-of-game summary report.
struct SummaryToggleSignal {};

// An area has taken damage since its last report: the record of what changed.
struct AreaDamageSignal {
    const damage::AreaDamage* const AreaDamage;
};

}  // namespace galewright::signals
