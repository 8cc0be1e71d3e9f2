#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "gamequest/GoalRows.h"
#include "progression/IAreaMarker.h"

namespace galewright::gamequest {

// Goal rows kept as plain records: what the quest panel would show. Used where
// there is no screen (the headless runner, tests) and until the panel exists.
class PlainGoalRows final : public IGoalRowFactory {
  public:
    struct Row final : IGoalRow {
        void SetText(const std::string& t) override { text = t; }
        void SetChecked(bool on) override { checked = on; }
        void SetQuestGoal(const progression::Goal* g) override { goal = g; }
        std::string text;
        bool checked = false;
        const progression::Goal* goal = nullptr;
    };

    IGoalRow& CreateGoalRow() override { return _rows.emplace_back(); }
    // The rows in creation order; their addresses stay valid.
    [[nodiscard]] const std::deque<Row>& Rows() const { return _rows; }

  private:
    std::deque<Row> _rows;
};

// Area markers kept as plain records with their positions.
class PlainAreaMarkers final : public IAreaMarkerFactory {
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

}  // namespace galewright::gamequest
