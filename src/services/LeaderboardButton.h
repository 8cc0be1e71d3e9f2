#pragma once

#include <memory>
#include <string>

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
class SocialManager;

class LeaderboardButton {
  public:
    // The label while signed in.
    static constexpr const char* kSignedInText = "High Scores";
    // The label while not: "High Scores (not signed into <service>)".
    [[nodiscard]] static std::string SignedOutText(const SocialManager& social);

    // Binds to the button and the label on it.
    LeaderboardButton(platform::ui::Button& button, platform::ui::Label& label);

    // Refreshes on every sign-in and once now; a click asks for the
    // leaderboard screen. The social manager tells whether the player is
    // signed in; it must outlive the button.
    void Init(platform::SignalBus& signalBus, const SocialManager& social);
    // Makes the button clickable and its label right for the sign-in state.
    void Refresh();

  private:
    platform::ui::Button& _button;
    platform::ui::Label& _label;
    // The signed-out label's size against the prefab's.
    static constexpr float kSignedOutScale = 0.6f;

    // The label's size signed in, on a wide screen and upright, and whether
    // it shows the smaller signed-out line; kept apart from the button so
    // that the label's turn with the window can size it on its own.
    struct Size {
        float signedIn[2] = {0.0f, 0.0f};
        bool signedOut = false;
        void Apply(platform::ui::Label& label) const;
    };

    const SocialManager* _social = nullptr;
    std::shared_ptr<Size> _size;
    bool _wrap;
    platform::SubscriptionSet _subscriptions;
};

}  // namespace galewright::services
