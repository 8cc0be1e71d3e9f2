#pragma once

#include <string>
#include <vector>

#include "platform/Subscription.h"
#include "ui/NumberFormat.h"
#include "ui/UiContext.h"
#include "ui/panels/BaseUI.h"
#include "ui/summary/StoryViews.h"

namespace galewright::core {
class GameManager;
}
namespace galewright::damage {
class MapManager;
class StormSeries;
}  // namespace galewright::damage
namespace galewright::platform {
class SignalBus;
}
namespace galewright::platform::ui {
class Button;
class Label;
}  // namespace galewright::platform::ui
namespace galewright::progression {
class PlayerDataManager;
class SkillCatalogue;
class Quest;
}  // namespace galewright::progression

namespace galewright::ui::gamequest {

// The panel that ends a quest game won: it records the quest, pays its
// points the first time and shows them, and offers the summary and the way
// back to the menu.
class QuestCompleted final : public BaseUI {
  public:
    static constexpr const char* kPrefab = "Prefabs/UI/Quest/QuestCompleted";

    // Binds the widgets; throws PrefabError naming a missing one.
    explicit QuestCompleted(platform::ui::PrefabInstance panel);
    // Fills the texts, completes the quest played (may be null) and wires
    // the buttons; the panel fades in over the next second.
    void Init(platform::SignalBus& signalBus, core::GameManager& gameManager,
              progression::PlayerDataManager& playerData, const progression::Quest* quest,
              const UiContext& ui);

    // Tells the player which skills the storm has been given, when this first
    // completion gave any (display names, in order); otherwise the line stays
    // empty.
    void ShowSkillsLearned(const std::vector<std::string>& skillNames);
    // Draws the game's story (the series may be null) in the panel's frames.
    void ShowStory(const damage::StormSeries* series, const damage::MapManager& map,
                   const std::string& mapPicture, const NumberFormat& numbers) {
        _story.Show(series, map, mapPicture, numbers);
    }
    // The story's frames in the panel.
    [[nodiscard]] const summary::StoryViews& Story() const { return _story; }

    platform::ui::Label& QuestTest;
    platform::ui::Label& SkillPointsEarnedText;
    platform::ui::Label& SkillsLearnedText;
    platform::ui::Button& ContinueButton;
    platform::ui::Button& SummaryButton;

  private:
    summary::StoryViews _story;
    platform::SubscriptionSet _subscriptions;
};

// The panel that ends a quest game lost: why the storm died and what would
// help, the skill tree, the summary, the menu, and a retry that restarts the
// same quest.
class QuestFailed final : public BaseUI {
  public:
    static constexpr const char* kPrefab = "Prefabs/UI/Quest/QuestFailed";

    // Binds the widgets; throws PrefabError naming a missing one.
    explicit QuestFailed(platform::ui::PrefabInstance panel);
    // Says the quest played (may be null) failed and why, and wires the
    // buttons; the panel fades in over the next second.
    void Init(platform::SignalBus& signalBus, core::GameManager& gameManager,
              const progression::Quest* quest, const std::string& reason, const UiContext& ui);
    // Tells the player what would help next time.
    void ShowAdvice(const std::string& advice);
    // Draws the game's story (the series may be null) in the panel's frames.
    void ShowStory(const damage::StormSeries* series, const damage::MapManager& map,
                   const std::string& mapPicture, const NumberFormat& numbers) {
        _story.Show(series, map, mapPicture, numbers);
    }
    // The story's frames in the panel.
    [[nodiscard]] const summary::StoryViews& Story() const { return _story; }

    platform::ui::Label& QuestTest;
    platform::ui::Label& AdviceText;
    platform::ui::Button& ContinueButton;
    platform::ui::Button& SummaryButton;
    platform::ui::Button& ResetButton;
    platform::ui::Button& OpenSkillTreeButton;

  private:
    summary::StoryViews _story;
    platform::SubscriptionSet _subscriptions;
};

}  // namespace galewright::ui::gamequest
