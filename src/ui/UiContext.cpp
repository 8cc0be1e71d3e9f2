/*
 * Picks the warning colours for the screens, with the standard set when display is null.
 */
#include "ui/UiContext.h"

#include "ui/WarningPalette.h"
#include "ui/settings/DisplaySettings.h"

namespace galewright::ui {

const WarningPalette& UiContext::Palette() const {
    return display ? display->Palette() : WarningPalette::Standard();
}

}  // namespace galewright::ui
