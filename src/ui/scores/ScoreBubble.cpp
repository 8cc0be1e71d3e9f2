/*
 * Writes score figures into a label, sizes the body around them and runs the rise and fade on the
 * bubble's top widget. A spawn needs a fixed order: the top widget is activated first, since
 * effects do not start on a hidden host, then the text is set and made opaque, and Fade comes
 * last. When the text has faded, the bubble hands itself back to its pool, ready for the next
 * spawn.
 */
#include "ui/scores/ScoreBubble.h"

#include "core/Consts.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "ui/panels/FadeHelper.h"
#include "ui/panels/TextExtent.h"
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
      _body(_bubble.Bind<Widget>("Body")),
      _text(_bubble.Bind<Label>("Text")),
      _plate(dynamic_cast<Image*>(_bubble.Root().Find("Plate"))) {
    // The prefab's own plate opacity, kept because Fade overwrites the plate's alpha.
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
    for (const ScorePart& part : areaDamage.Worded(_format, _ui.Palette())) {
        if (!text.empty()) text += '\n';
        text += "<color=" + std::string(part.color) + ">" + part.text + "</color>";
    }
    // An empty bubble shows no empty plate either.
    if (_plate) _plate->SetActive(!text.empty());
    _text.SetText(std::move(text));
    // Measured from the label, so the new text must be set first. One line of 10 characters at
    // font size 20 takes 10 * 20 * 0.6 = 120 by 20 * 1.25 = 25, which gives a body of 142 by 35.
    _body.Transform().sizeDelta = {TextExtent::Width(_text) + kPadding.x,
                                   TextExtent::Height(_text) + kPadding.y};
}

void ScoreBubble::SetOffset(platform::ui::Vec2 offset) {
    _body.Transform().anchoredPosition = offset;
}

void ScoreBubble::Fade() {
    Widget& root = _bubble.Root();
    // The rise lasts as long as the fade's delay and length together, so the bubble keeps moving
    // until the text is gone. It has no callback: the fade below alone does the despawning.
    FadeHelper::FadeFloatText(_ui, root, root, CityWorldPosition, core::Consts::bubbleFloatDistance,
                              core::Consts::bubbleFadeDelay + core::Consts::bubbleLifetimeSeconds);
    FadeHelper::FadeCanvasDelay(_ui, _text, root, core::Consts::bubbleFadeDelay,
                                core::Consts::bubbleLifetimeSeconds, [this](Widget&) {
                                    if (_scoreBubblePool) _scoreBubblePool->Despawn(*this);
                                });
    if (!_plate) return;
    // The plate is as opaque as the text above it, until the next spawn.
    const unsigned generation = ++_generation;
    // Set once now, so a reused plate does not show its old faded alpha before the routine first
    // runs. With a plate alpha of 0.8 and the text at 0.5, the plate gets 0.4.
    _plate->SetAlpha(_text.Alpha() * _plateAlpha);
    root.StartRoutine(_ui.routines, [this, generation](float) {
        // A later Fade raises _generation, and a routine left from an earlier rise then stops, so
        // two never drive the same plate.
        if (generation != _generation) return false;
        _plate->SetAlpha(_text.Alpha() * _plateAlpha);
        return true;
    });
}

}  // namespace galewright::ui::scores
