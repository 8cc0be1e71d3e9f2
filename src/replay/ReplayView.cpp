/*
 * Doubles and halves the watching speed between 1 and kFastest, both powers of two, so the float
 * stays exact and Label's cast to int drops nothing.
 */
#include "replay/ReplayView.h"

#include <algorithm>

namespace galewright::replay {

void ReplayView::Faster() {
    _speed = std::min(kFastest, _speed * 2.0f);
    _paused = false;
}

void ReplayView::Slower() {
    _speed = std::max(1.0f, _speed / 2.0f);
    _paused = false;
}

void ReplayView::CycleFaster() {
    _speed = _speed >= kFastest ? 1.0f : _speed * 2.0f;
    _paused = false;
}

std::string ReplayView::Label() const {
    std::string text = "Replay " + std::to_string(static_cast<int>(_speed)) + "x";
    if (_paused) text += " paused";
    return text;
}

}  // namespace galewright::replay
