#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameScenario.h"
#include "platform/Subscription.h"
#include "platform/ui/PrefabInstance.h"

namespace galewright::platform {
class SignalBus;
}
namespace galewright::platform::ui {
class Button;
class Label;
}  // namespace galewright::platform::ui
namespace galewright::progression {
class PlayerDataManager;
class Quest;
}  // namespace galewright::progression

namespace galewright::menu::quests {

// One quest of the quest browser: its name, its reward, its goals as a
// bulleted list, and a completed or a locked marker. The first quest of a
// scenario is always open, every other one once the quest before it is
// completed; a click on an open quest starts it, once.
class QuestButton {
  public:
    // Where the button's prefab and a goal line's prefab live.
    static constexpr const char* kPrefab = "Prefabs/UI/ScenarioQuests/QuestButton";
    static constexpr const char* kGoalPrefab = "Prefabs/UI/ScenarioQuests/QuestGoal";
    // What comes before each goal's text: a bullet, then the text indented.
    static constexpr std::string_view kGoalPrefix =
        "<size=14><sprite name=BulletPoint><size=100%><indent=15%>";
    // The reward line; a completed quest pays nothing again.
    static constexpr const char* kRewardFormat = "{} Hurricane Points";
    static constexpr const char* kNoRewardText = "0 Hurricane Points";
    // What a locked quest says it waits for.
    static constexpr const char* kLockedHintFormat = "Complete {} to unlock";

    // Makes a goal line under a parent and hands back its label.
    using GoalItemFactory = std::function<platform::ui::Label&(platform::ui::Widget& parent)>;

    // Binds the button's widgets (throws PrefabError naming a missing one).
    explicit QuestButton(platform::ui::PrefabInstance button);
    QuestButton(const QuestButton&) = delete;
    QuestButton& operator=(const QuestButton&) = delete;

    // Shows the quest as the saved progress has it: open or locked,
    // completed or not, its reward and one line per goal in order.
    void Init(core::GameScenario scenario, std::shared_ptr<progression::Quest> quest,
              platform::SignalBus& signalBus, const progression::PlayerDataManager& playerData,
              const GoalItemFactory& goalItemFactory);
    // Names the skills the quest gives besides its points (display names, in
    // order) under the reward, and moves the goals down to make room; with
    // none the line stays empty.
    void ShowRewardSkills(const std::vector<std::string>& skillNames);
    // True for a scenario's first quest (1 or 101) and for one whose
    // predecessor is completed.
    [[nodiscard]] bool Unlocked() const;
    // The button's top widget.
    [[nodiscard]] platform::ui::Widget& Root() const { return _instance.Root(); }

    core::GameScenario Scenario = core::GameScenario::Realistic;
    std::shared_ptr<progression::Quest> Quest;
    platform::ui::Label& QuestText;
    platform::ui::Label& SPText;
    // The skills the quest gives, under the reward.
    platform::ui::Label& RewardSkillsText;
    platform::ui::Widget& GoalList;
    platform::ui::Widget& Completed;
    platform::ui::Widget& Locked;
    // The locked marker's line naming the quest before.
    platform::ui::Label& LockedHint;

  private:
    // Fits the goal lines to the text they wrap to and keeps the goals
    // below the reward's skills when both share a column. It holds only the
    // button's own widgets, so it outlives nothing it points at; it runs
    // again whenever the window turns, since the wrap changes with it.
    struct TextFit {
        platform::ui::Widget* goalList = nullptr;
        platform::ui::Label* rewardSkills = nullptr;
        // Where the goals start with no skills above them: on a wide screen
        // and upright.
        float goalTop[2] = {0.0f, 0.0f};
        std::vector<std::string> goals;
        void Apply() const;
    };

    std::shared_ptr<TextFit> _fit;
    platform::ui::PrefabInstance _instance;
    platform::ui::Button& _button;
    const progression::PlayerDataManager* _playerData = nullptr;
    platform::Subscription _click;
};

}  // namespace galewright::menu::quests
