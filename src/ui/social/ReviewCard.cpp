/*
 * Turns the clicks on the five rating buttons and NotNowButton into a single path through Answer,
 * which closes the card first and then reports the rating, or none.
 */
#include "ui/social/ReviewCard.h"

#include <string>

#include "platform/ui/Button.h"

namespace galewright::ui::social {

ReviewCard::ReviewCard(platform::ui::PrefabInstance card, Answered answered)
    : BaseUI(std::move(card)),
      NotNowButton(Panel().Bind<platform::ui::Button>("NotNowButton")),
      _answered(std::move(answered)) {
    for (int rating = 1; rating <= 5; ++rating) {
        // The rating is captured by value, so each handler keeps its own number.
        _subscriptions.Add(RateButton(rating).Clicked().Add([this, rating] { Answer(rating); }));
    }
    _subscriptions.Add(NotNowButton.Clicked().Add([this] { Answer(std::nullopt); }));
}

platform::ui::Button& ReviewCard::RateButton(int rating) const {
    return Panel().Bind<platform::ui::Button>("Rate" + std::to_string(rating));
}

void ReviewCard::Answer(std::optional<int> rating) {
    if (Closed()) return;
    Answered answered = std::move(_answered);
    Close();
    // An empty callback is allowed: the card then just closes.
    if (answered) answered(rating);
}

}  // namespace galewright::ui::social
