#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameScenario.h"
#include "progression/Quest.h"

namespace galewright::platform {
class Resources;
}

namespace galewright::progression {

// Loads quest files by resource folder and keeps one shared instance per
// file for the run, so the browser, the progress store and the tracker all
// see the same completion flags.
class QuestLibrary {
  public:
    // Number of realistic quest folders ("Quests/Realistic/Cat1" to "Cat5").
    static constexpr int kRealisticCategories = 5;

    explicit QuestLibrary(const platform::Resources& resources) : _resources(resources) {}

    // The resources the quests are read from.
    [[nodiscard]] const platform::Resources& Resources() const { return _resources; }

    // Every quest of a resource folder, sorted by id. Throws
    // platform::DataLoadError listing every problem of every broken file.
    std::vector<std::shared_ptr<Quest>> LoadFolder(std::string_view folder);
    // The folder of a realistic category (1 to 5).
    static std::string RealisticFolder(int category);
    // The folder of a global-warming page (page number from 1).
    static std::string GlobalWarmingFolder(int page);
    // Every quest of a scenario's progress folders, in category order then id.
    std::vector<std::shared_ptr<Quest>> LoadScenario(core::GameScenario scenario);

    // Parses one quest file's text; file names it in messages. Throws
    // platform::DataLoadError on problems.
    static std::shared_ptr<Quest> Parse(std::string_view text, const std::string& file,
                                        std::string assetName);

    // The places a scenario's map offers goals: the names of its areas and
    // of the countries they belong to.
    struct Places {
        std::set<std::string, std::less<>> areas;
        std::set<std::string, std::less<>> countries;
    };
    // Checks that every place-bound goal of the quests names a place of the
    // map: an area goal an area, a country goal a country. Kept apart from
    // loading because the quests load at start-up and a map only with its
    // game. Throws platform::DataLoadError naming each quest file and goal.
    void CheckPlaces(std::span<const std::shared_ptr<Quest>> quests, const Places& places) const;

  private:
    const platform::Resources& _resources;
    std::map<std::string, std::shared_ptr<Quest>, std::less<>> _byResourcePath;
    // Every id loaded so far with its file: ids are unique over all folders.
    std::map<std::int32_t, std::string> _fileById;
};

}  // namespace galewright::progression
