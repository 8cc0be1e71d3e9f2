#pragma once

#include <functional>
#include <optional>

#include "platform/Subscription.h"
#include "ui/panels/BaseUI.h"

namespace galewright::platform::ui {
class Button;
}

namespace galewright::ui::social {

// The review store's small card in a corner of the main menu: a rating from
// 1 to 5, or Not now. Either answer closes it; it never covers the pages'
// buttons and asks nothing more.
class ReviewCard final : public BaseUI {
  public:
    static constexpr const char* kPrefab = "Prefabs/UI/Social/ReviewCard";
    // Receives the rating given, or none for Not now.
    using Answered = std::function<void(std::optional<int> rating)>;

    // Binds the widgets (throws PrefabError naming a missing one).
    ReviewCard(platform::ui::PrefabInstance card, Answered answered);

    // Answers as the player did and closes the card.
    void Answer(std::optional<int> rating);

    // The rating buttons, 1 to 5.
    [[nodiscard]] platform::ui::Button& RateButton(int rating) const;
    platform::ui::Button& NotNowButton;

  private:
    Answered _answered;
    platform::SubscriptionSet _subscriptions;
};

}  // namespace galewright::ui::social
