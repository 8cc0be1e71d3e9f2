#include "ui/scores/ScoreBubble.h"

#include "core/Consts.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "ui/panels/FadeHelper.h"
#include "ui/scores/ScoreBubblePool.h"

namespace galewright::ui::scores {

using platform::ui::Image;
using platform::ui::Label;
using platform::ui::Widget;

ScoreBubble::ScoreBubble(platform::ui::PrefabInstance bubble, const UiContext& ui,
                         NumberFormat format)
    : _bubble(std::move(bubble)),
      _ui(ui),
      _format(std::move(format)),
      _text(_bubble.Bind<Label>("Text")),
      _plate(dynamic_cast<Image*>(_bubble.Root().Find("Plate"))) {
    if (_plate) _plateAlpha = _plate->Alpha();
}

ScoreBubble::~ScoreBubble() {
    _bubble.Root().Destroy();
}

void ScoreBubble::Init(ScoreBubblePool& scoreBubblePool) {
    _scoreBubblePool = &scoreBubblePool;
}

void ScoreBubble::SetText(const ScoreFigures& areaDamage) {
    std::string text;
    if (areaDamage.StructureDamage > 1) {
        text = "<color=orange>+" + _format.Grouped(areaDamage.StructureDamage) + "</color>";
    }
    if (areaDamage.FloodDamage > 1) {
        text += "<color=blue>+" + _format.Grouped(areaDamage.FloodDamage) + "</color>";
    }
    if (areaDamage.PopulationKilled > 1) {
        text += "<color=red>+" + _format.Grouped(areaDamage.PopulationKilled) + "</color>";
    }
    // An empty bubble shows no empty plate either.
    if (_plate) _plate->SetActive(!text.empty());
    _text.SetText(std::move(text));
}

void ScoreBubble::Fade() {
    Widget& root = _bubble.Root();
    FadeHelper::FadeFloatText(_ui, root, root, CityWorldPosition, core::Consts::bubbleFloatDistance,
                              core::Consts::bubbleFadeDelay + core::Consts::bubbleLifetimeSeconds);
    FadeHelper::FadeCanvasDelay(_ui, _text, root, core::Consts::bubbleFadeDelay,
                                core::Consts::bubbleLifetimeSeconds, [this](Widget&) {
                                    if (_scoreBubblePool) _scoreBubblePool->Despawn(*this);
                                });
    if (!_plate) return;
    // The plate is as opaque as the text above it, until the next spawn.
    const unsigned generation = ++_generation;
    _plate->SetAlpha(_text.Alpha() * _plateAlpha);
    root.StartRoutine(_ui.routines, [this, generation](float) {
        if (generation != _generation) return false;
        _plate->SetAlpha(_text.Alpha() * _plateAlpha);
        return true;
    });
}

}  // namespace galewright::ui::scores
