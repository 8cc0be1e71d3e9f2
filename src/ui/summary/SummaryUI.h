#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/GameScenario.h"
#include "platform/Subscription.h"
#include "ui/NumberFormat.h"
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
class Widget;
}  // namespace galewright::platform::ui

namespace galewright::ui::summary {

// The figures of the end-of-game report, read from the map at one moment.
struct SummaryFigures {
    std::int64_t totalDamage = 0;
    std::int64_t structureDamage = 0;
    std::int64_t floodDamage = 0;
    std::int64_t structureDeaths = 0;
    std::int64_t floodDeaths = 0;
    std::int64_t populationExposed = 0;
    float score = 0.0f;
    // The worst-hit cities, when some city was hit.
    std::string mostDamagedCity;
    std::string mostDamagedCountry;
    std::int64_t damageMark = 0;
    std::string mostDeathsCity;
    std::string mostDeathsCountry;
    std::int64_t deathsMark = 0;
    bool hasMostDamaged = false;
    bool hasMostDeaths = false;

    // Sums every area's totals and looks for the worst cities, in the map's
    // order (ties keep the city met first).
    static SummaryFigures Of(const damage::MapManager& map);
    // The worst-city lines ("" when no city was hit hard enough).
    [[nodiscard]] std::string WorstCityText(const NumberFormat& numbers) const;
};

// The end-of-game report: six totals, the score and the worst-hit cities.
// Opened by SummaryToggleSignal (each opening recomputes it); in free play it
// offers to post the score and to leave, in a quest game to close it again.
// A free-play storm that died early gets a line saying why, with the way to
// the skill tree.
class SummaryUI final : public BaseUI {
  public:
    static constexpr const char* kPrefab = "Prefabs/UI/SummaryUI";
    static constexpr std::size_t kRows = 6;

    // Binds the widgets; throws PrefabError naming a missing one.
    explicit SummaryUI(platform::ui::PrefabInstance panel);
    // signedIn: whether the player is signed in to the games service, which
    // posting a score needs; signed out, the button wakes at a later sign-in.
    // scenario: the one played, which picks the buttons and names the score.
    void Init(platform::SignalBus& signalBus, const damage::MapManager& mapManager,
              core::GameManager& gameManager, core::GameScenario scenario, bool signedIn,
              NumberFormat numbers);
    // Tells the report the game's story (may be null) and the scenario's map
    // picture, which its graphs and track map draw at every generation.
    void SetStory(const damage::StormSeries* series, std::string mapPicture);
    // Fills every text from the map as it is now, and draws the story.
    void Generate();
    // The story's frames in the panel.
    [[nodiscard]] const StoryViews& Story() const { return _story; }
    // The score of the latest generation.
    [[nodiscard]] float Score() const { return _score; }
    // Says how the storm ended and what would help, and offers the skill tree.
    void ShowStormEnd(const std::string& note);

    platform::ui::Label& ScoreText;
    std::vector<platform::ui::Label*> StatTitles;
    std::vector<platform::ui::Label*> StatValues;
    platform::ui::Label& SummaryText;
    platform::ui::Label& StormEndText;
    platform::ui::Widget& QuestModeButtons;
    platform::ui::Button& CloseButton;
    platform::ui::Widget& FreeplayModeButtons;
    platform::ui::Button& FreeplayCloseButton;
    platform::ui::Button& FreeplayReportScoreButton;
    platform::ui::Button& OpenSkillTreeButton;

  private:
    platform::SignalBus* _signalBus = nullptr;
    const damage::MapManager* _mapManager = nullptr;
    const damage::StormSeries* _series = nullptr;
    std::string _mapPicture;
    StoryViews _story;
    NumberFormat _numbers;
    float _score = 0.0f;
    // Whether this report's score was posted, and the score button's own text.
    bool _reported = false;
    std::string _reportText;
    platform::SubscriptionSet _subscriptions;
};

}  // namespace galewright::ui::summary
