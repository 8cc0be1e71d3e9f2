#include "services/LeaderboardButton.h"

#include "core/signals/SocialSignals.h"
#include "platform/SignalBus.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "services/SocialManager.h"

namespace galewright::services {

LeaderboardButton::LeaderboardButton(platform::ui::Button& button, platform::ui::Label& label)
    : _button(button), _label(label), _fontSize(label.FontSize()), _wrap(label.wrap) {}

std::string LeaderboardButton::SignedOutText(const SocialManager& social) {
    return "High Scores (not signed into " + social.ServiceName() + ")";
}

void LeaderboardButton::Init(platform::SignalBus& signalBus, const SocialManager& social) {
    _social = &social;
    _subscriptions.Add(signalBus.Subscribe<signals::SocialLoggedInSignal>([this] { Refresh(); }));
    _subscriptions.Add(_button.Clicked().Add(
        [&signalBus] { signalBus.Fire(signals::SocialShowLeaderboardSignal{}); }));
    Refresh();
}

void LeaderboardButton::Refresh() {
    const bool signedIn = _social && _social->IsLoggedIn();
    _button.SetInteractable(signedIn);
    _label.SetText(signedIn ? std::string(kSignedInText)
                            : (_social ? SignedOutText(*_social) : std::string()));
    // The longer line goes smaller, over two lines, to stay on the button.
    _label.SetFontSize(signedIn ? _fontSize : _fontSize * kSignedOutScale);
    _label.wrap = signedIn ? _wrap : true;
}

}  // namespace galewright::services
