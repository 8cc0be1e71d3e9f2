/*
 * Gives the button state a callback that sets the widget's group opacity, and replaces it with an
 * empty one on destruction; the widget must outlive that link.
 */
#include "ui/hud/GameSpeedButtonGraphic.h"

#include "core/GameSpeedButton.h"
#include "platform/ui/Widget.h"

namespace galewright::ui::hud {

GameSpeedButtonGraphic::GameSpeedButtonGraphic(core::GameSpeedButton& state,
                                               platform::ui::Widget& graphic)
    : _state(state) {
    _state.SetRenderer([&graphic](float alpha) { graphic.SetGroupAlpha(alpha); });
}

GameSpeedButtonGraphic::~GameSpeedButtonGraphic() {
    _state.SetRenderer({});
}

}  // namespace galewright::ui::hud
