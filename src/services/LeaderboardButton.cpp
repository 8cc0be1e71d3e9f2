/*
 * Keeps the high-scores button in step with the sign-in state. Refresh sets the clickability,
 * text, size and wrapping together, while a turn of the label only reapplies the size from the
 * shared Size record.
 */
#include "services/LeaderboardButton.h"

#include "core/signals/SocialSignals.h"
#include "platform/SignalBus.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "services/SocialManager.h"

namespace galewright::services {

LeaderboardButton::LeaderboardButton(platform::ui::Button& button, platform::ui::Label& label)
    : _button(button), _label(label), _size(std::make_shared<Size>()), _wrap(label.wrap) {
    // The size in the other arrangement, read by turning the label alone for
    // a moment.
    const bool portrait = label.Portrait();
    // Index 1 holds the upright size and index 0 the wide one.
    _size->signedIn[portrait ? 1 : 0] = label.FontSize();
    label.SetPortrait(!portrait);
    _size->signedIn[portrait ? 0 : 1] = label.FontSize();
    label.SetPortrait(portrait);
    // Captures the shared record by value instead of the button object, so the record lives as
    // long as this handler.
    label.AddPortraitSwap([&label, size = _size] { size->Apply(label); });
}

void LeaderboardButton::Size::Apply(platform::ui::Label& label) const {
    // The longer line goes smaller, over two lines, to stay on the button.
    const float full = signedIn[label.Portrait() ? 1 : 0];
    // A full size of 40 becomes 24 while signed out.
    label.SetFontSize(signedOut ? full * kSignedOutScale : full);
}

std::string LeaderboardButton::SignedOutText(const SocialManager& social) {
    return "High Scores (not signed into " + social.ServiceName() + ")";
}

void LeaderboardButton::Init(platform::SignalBus& signalBus, const SocialManager& social) {
    _social = &social;
    _subscriptions.Add(signalBus.Subscribe<signals::SocialLoggedInSignal>([this] { Refresh(); }));
    _subscriptions.Add(_button.Clicked().Add(
        [&signalBus] { signalBus.Fire(signals::SocialShowLeaderboardSignal{}); }));
    // The player may have signed in before this subscription, and that signal will not come again.
    Refresh();
}

void LeaderboardButton::Refresh() {
    const bool signedIn = _social && _social->IsLoggedIn();
    _button.SetInteractable(signedIn);
    _label.SetText(signedIn ? std::string(kSignedInText)
                            : (_social ? SignedOutText(*_social) : std::string()));
    // Set before Apply, which reads it to choose the size.
    _size->signedOut = !signedIn;
    _size->Apply(_label);
    _label.wrap = signedIn ? _wrap : true;
}

}  // namespace galewright::services
