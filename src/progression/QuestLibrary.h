#pragma once

#include <map>
#include <memory>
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

  private:
    const platform::Resources& _resources;
    std::map<std::string, std::shared_ptr<Quest>, std::less<>> _byResourcePath;
};

}  // namespace galewright::progression
