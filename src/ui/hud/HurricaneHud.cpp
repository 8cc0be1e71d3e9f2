#include "ui/hud/HurricaneHud.h"

#include <cmath>

#include <fmt/format.h>

#include "hurricane/HurricaneManager.h"
#include "platform/Routines.h"
#include "platform/ui/Label.h"
#include "platform/ui/OrthographicCamera.h"
#include "platform/ui/UiRoot.h"

namespace galewright::ui::hud {

using platform::ui::Label;
using platform::ui::Widget;

HurricaneHud::HurricaneHud(platform::ui::PrefabInstance panel, const UiContext& ui,
                           const hurricane::HurricaneManager& hurricaneManager)
    : HurricaneStrength(panel.Bind<Label>("HurricaneStrength")),
      HurricaneCategory(panel.Bind<Label>("HurricaneCategory")),
      WindSpeed(panel.Bind<Widget>("WindSpeed")),
      GustSpeed(panel.Bind<Widget>("GustSpeed")),
      _panel(std::move(panel)),
      _ui(ui),
      _hurricaneManager(hurricaneManager) {
    _refresh = _ui.routines.Start([this](float) {
        if (_panel.Root().ActiveInHierarchy()) Refresh();
        return true;
    });
}

HurricaneHud::~HurricaneHud() {
    _panel.Root().Destroy();
}

void HurricaneHud::Refresh() {
    const hurricane::HurricaneManager& storm = _hurricaneManager;
    Widget& root = _panel.Root();
    const platform::Vector2 position = storm.position.Load();
    _ui.root.PlaceAtWorld(root, _ui.camera, {position.x, position.y});

    const float w = root.Size().x;
    const float gustStrength = storm.gustStrength;
    const float windSpeed = storm.windSpeed;
    const float gustSpeed = storm.gustSpeed;
    // Before the first reset there is no ceiling yet: the bar stays empty.
    const float windShare = storm.maxWindSpeed > 0.0f ? windSpeed / storm.maxWindSpeed : 0.0f;
    WindSpeed.Transform().sizeDelta = {w * (1.0f - gustStrength) * windShare, kBarHeight};
    // The gust part's width works out as the gust speed itself, in layout units.
    GustSpeed.Transform().sizeDelta = {gustSpeed, kBarHeight};

    // Labels parse their text when it is set, so unchanged texts are left alone.
    if (HurricaneCategory.Text() != storm.stormStatus) HurricaneCategory.SetText(storm.stormStatus);
    std::string wind = WindText(storm.TotalWindSpeed());
    if (HurricaneStrength.Text() != wind) HurricaneStrength.SetText(std::move(wind));
}

std::string HurricaneHud::WindText(float totalWindSpeed) {
    const float rounded = std::isfinite(totalWindSpeed) ? std::round(totalWindSpeed) : 0.0f;
    return fmt::format("{} MPH", static_cast<long long>(rounded));
}

}  // namespace galewright::ui::hud
