#pragma once

#include <functional>

#include "platform/Subscription.h"

namespace galewright::platform {
class SignalBus;
}
namespace galewright::platform::ui {
class Button;
class Label;
}  // namespace galewright::platform::ui

namespace galewright::services {

// The menu's high-scores button: it opens the games service's leaderboards,
// and only while the player is signed in; its label says why it is off.
class LeaderboardButton {
  public:
    // The label while signed in, and while not.
    static constexpr const char* kSignedInText = "High Scores";
    static constexpr const char* kSignedOutText = "High Scores (not signed in)";

    // Binds to the button and the label on it.
    LeaderboardButton(platform::ui::Button& button, platform::ui::Label& label);

    // Refreshes on every sign-in and once now; a click asks for the
    // leaderboard screen. isLoggedIn tells whether the player is signed in.
    void Init(platform::SignalBus& signalBus, std::function<bool()> isLoggedIn);
    // Makes the button clickable and its label right for the sign-in state.
    void Refresh();

  private:
    platform::ui::Button& _button;
    platform::ui::Label& _label;
    std::function<bool()> _isLoggedIn;
    platform::SubscriptionSet _subscriptions;
};

}  // namespace galewright::services
