// One quest file's text. A quest that is wrong is refused with a
// DataLoadError listing its problems (anything else escaping is a fault); the
// goals of a quest that loads are worded for its panel as a game shows them,
// from the start and once reached.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "platform/JsonFields.h"
#include "progression/QuestLibrary.h"
#include "ui/NumberFormat.h"
#include "ui/gamequest/GoalTexts.h"

using galewright::fuzz::Check;
using galewright::platform::DataLoadError;
using galewright::progression::QuestLibrary;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<galewright::progression::Quest> quest;
    try {
        quest = QuestLibrary::Parse(text, "Quests/Fuzz/Cat1/Fuzz.json", "Fuzz");
    } catch (const DataLoadError& e) {
        Check(!e.Problems().empty(), "a refused quest says why");
        return 0;
    }
    Check(quest != nullptr, "a quest that loads is there");
    const galewright::ui::NumberFormat numbers;
    for (const auto& goal : quest->goals) {
        (void)galewright::ui::gamequest::GoalProgressText(goal, {}, numbers);
        (void)galewright::ui::gamequest::GoalResultText(goal, numbers);
    }
    return 0;
}
