#pragma once

#include <memory>
#include <string>

namespace galewright::progression {
class Goal;
class IAreaMarker;
}  // namespace galewright::progression

namespace galewright::gamequest {

// One row of the quest panel: a check-box, the goal's text and the goal whose
// progress it shows.
class IGoalRow {
  public:
    virtual ~IGoalRow() = default;
    virtual void SetText(const std::string& text) = 0;
    virtual void SetChecked(bool on) = 0;
    virtual void SetQuestGoal(const progression::Goal* goal) = 0;
};

// Makes goal rows under the scene's goal container; the container owns them.
class IGoalRowFactory {
  public:
    virtual ~IGoalRowFactory() = default;
    virtual IGoalRow& CreateGoalRow() = 0;
};

// Makes a marker over a goal's area at a world position.
class IAreaMarkerFactory {
  public:
    virtual ~IAreaMarkerFactory() = default;
    [[nodiscard]] virtual std::shared_ptr<progression::IAreaMarker> CreateMarker(float x,
                                                                                 float y) = 0;
};

}  // namespace galewright::gamequest
