#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "damage/IScoreBubblePool.h"
#include "gamequest/GoalRows.h"
#include "platform/Pool.h"
#include "progression/IAreaMarker.h"
#include "scenes/IScreenPorts.h"
#include "workers/IWarnedIconPools.h"

namespace galewright::scenes {

// Pooled icons that only remember where they were put: what the map would
// show of the warned cities.
class PlainWarnedCityIconPool final : public workers::IWarnedCityIconPool {
  public:
    PlainWarnedCityIconPool();
    workers::WarnedCityIcon& Spawn(const damage::PlayerCity& city) override;
    void Despawn(workers::WarnedCityIcon& icon) override { _pool.Despawn(icon); }
    [[nodiscard]] std::size_t ActiveCount() const override { return _pool.ActiveCount(); }

  private:
    platform::Pool<workers::WarnedCityIcon, const damage::PlayerCity&> _pool;
};

// Pooled area icons, as above.
class PlainWarnedAreaIconPool final : public workers::IWarnedAreaIconPool {
  public:
    PlainWarnedAreaIconPool();
    workers::WarnedAreaIcon& Spawn(const damage::PlayerArea& area) override;
    void Despawn(workers::WarnedAreaIcon& icon) override { _pool.Despawn(icon); }
    [[nodiscard]] std::size_t ActiveCount() const override { return _pool.ActiveCount(); }

  private:
    platform::Pool<workers::WarnedAreaIcon, const damage::PlayerArea&> _pool;
};

// Score bubbles counted instead of shown.
class ScoreBubbleTally final : public damage::IScoreBubblePool {
  public:
    void Spawn(platform::Vector2 /*position*/, const damage::AreaDamage& /*damage*/) override {
        ++Count;
    }
    long long Count = 0;
};

// Goal rows kept as plain records: what the quest panel would show.
class PlainGoalRows final : public gamequest::IGoalRowFactory {
  public:
    struct Row final : gamequest::IGoalRow {
        void SetText(const std::string& t) override { text = t; }
        void SetChecked(bool on) override { checked = on; }
        void SetQuestGoal(const progression::Goal* g) override { goal = g; }
        std::string text;
        bool checked = false;
        const progression::Goal* goal = nullptr;
    };

    gamequest::IGoalRow& CreateGoalRow() override { return _rows.emplace_back(); }
    // The rows in creation order; their addresses stay valid.
    [[nodiscard]] const std::deque<Row>& Rows() const { return _rows; }

  private:
    std::deque<Row> _rows;
};

// Area markers kept as plain records with their positions.
class PlainAreaMarkers final : public gamequest::IAreaMarkerFactory {
  public:
    struct Marker final : progression::IAreaMarker {
        Marker(float px, float py) : x(px), y(py) {}
        void Remove() override { removed = true; }
        float x;
        float y;
        bool removed = false;
    };

    [[nodiscard]] std::shared_ptr<progression::IAreaMarker> CreateMarker(float x,
                                                                         float y) override {
        return _markers.emplace_back(std::make_shared<Marker>(x, y));
    }
    // The markers not removed yet.
    [[nodiscard]] std::vector<const Marker*> Shown() const {
        std::vector<const Marker*> shown;
        for (const auto& m : _markers) {
            if (!m->removed) shown.push_back(m.get());
        }
        return shown;
    }

  private:
    std::vector<std::shared_ptr<Marker>> _markers;
};

// The screens of a run without a window (the headless runner, tests): the
// model's icons, bubbles, rows and markers kept as plain records a caller can
// read; no HUD, no panels, no keys.
class HeadlessScreenPorts final : public IScreenPorts {
  public:
    [[nodiscard]] PlainWarnedCityIconPool& CityIcons() override { return _cityIcons; }
    [[nodiscard]] PlainWarnedAreaIconPool& AreaIcons() override { return _areaIcons; }
    [[nodiscard]] ScoreBubbleTally& ScoreBubbles() override { return _scoreBubbles; }

    void MakeQuestScreens(const damage::GameStatManager& /*stats*/,
                          gamequest::CurrentQuest& /*currentQuest*/) override {}
    [[nodiscard]] PlainGoalRows& GoalRows() override { return _goalRows; }
    [[nodiscard]] PlainAreaMarkers& AreaMarkers() override { return _areaMarkers; }

    void MakeHud(const Game& /*game*/) override {}
    void CreatePanels() override {}
    void ShowQuestCompleted() override {}
    void ShowQuestFailed(const std::string& /*reason*/) override {}
    [[nodiscard]] bool PanelOpen() const override { return false; }

    void ReadKeys() override {}
    void Frame() override {}
    // Nothing to ask with: the application may end.
    bool HandleQuitRequest() override { return false; }

  private:
    PlainWarnedCityIconPool _cityIcons;
    PlainWarnedAreaIconPool _areaIcons;
    ScoreBubbleTally _scoreBubbles;
    PlainGoalRows _goalRows;
    PlainAreaMarkers _areaMarkers;
};

}  // namespace galewright::scenes
