#include "services/LeaderboardButton.h"

#include "core/signals/SocialSignals.h"
#include "platform/SignalBus.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace galewright::services {

LeaderboardButton::LeaderboardButton(platform::ui::Button& button, platform::ui::Label& label)
    : _button(button), _label(label) {}

void LeaderboardButton::Init(platform::SignalBus& signalBus, std::function<bool()> isLoggedIn) {
    _isLoggedIn = std::move(isLoggedIn);
    _subscriptions.Add(signalBus.Subscribe<signals::SocialLoggedInSignal>([this] { Refresh(); }));
    _subscriptions.Add(_button.Clicked().Add(
        [&signalBus] { signalBus.Fire(signals::SocialShowLeaderboardSignal{}); }));
    Refresh();
}

void LeaderboardButton::Refresh() {
    const bool signedIn = _isLoggedIn && _isLoggedIn();
    _button.SetInteractable(signedIn);
    _label.SetText(signedIn ? kSignedInText : kSignedOutText);
}

}  // namespace galewright::services
