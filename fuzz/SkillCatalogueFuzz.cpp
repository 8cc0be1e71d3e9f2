// The skill folder: an input is one or more skill files, each a line with
// its file stem followed by the file's text, files apart by a line "%%":
//
//   TightTurns
//   {"type": "CapacitySkill", ...}
//   %%
//   EndlessSpin
//   {"type": "CapacitySkill", "dependsOn": "TightTurns", ...}
//
// A folder that is wrong is refused with a DataLoadError listing its problems
// (anything else escaping is a fault). A catalogue that loads finds each of
// its skills by name, every prerequisite is one of its skills, each skill is
// worded for the skill tree, and the storm can own all of them at once.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "fuzz/ScratchFolder.h"
#include "platform/JsonFields.h"
#include "platform/Resources.h"
#include "progression/PlayerSkillAggregate.h"
#include "progression/SkillCatalogue.h"

namespace {

using galewright::fuzz::Check;
using galewright::progression::BaseSkill;
using galewright::progression::SkillCatalogue;

constexpr std::string_view kSeparator = "\n%%\n";
constexpr std::size_t kMostFiles = 8;

// A stem the folder can hold; anything else is named after its place.
std::string Stem(std::string_view line, std::size_t index) {
    const bool plain =
        !line.empty() && line.size() <= 40 && std::all_of(line.begin(), line.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        });
    return plain ? std::string(line) : "Skill" + std::to_string(index);
}

void WriteFiles(const galewright::fuzz::ScratchFolder& scratch, std::string_view input) {
    for (std::size_t index = 0; index < kMostFiles && !input.empty(); ++index) {
        const auto end = input.find(kSeparator);
        const std::string_view file = input.substr(0, end);
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 4);
        const auto newline = file.find('\n');
        const std::string_view stem = file.substr(0, newline);
        const std::string_view text =
            newline == std::string_view::npos ? std::string_view() : file.substr(newline + 1);
        scratch.Write("Skills/" + Stem(stem, index) + ".json", text);
    }
}

template <typename List>
void CheckSkills(const SkillCatalogue& catalogue, const List& skills,
                 std::vector<std::string>& owned) {
    for (const auto& skill : skills) {
        Check(catalogue.Find(skill->AssetName) == skill.get(), "a skill is found by its name");
        for (const BaseSkill* needed : {skill->dependsOn, skill->dependsOn2}) {
            Check(needed == nullptr || catalogue.Find(needed->AssetName) == needed,
                  "a prerequisite is a skill of the catalogue");
        }
        (void)skill->ToString();
        owned.push_back(skill->AssetName);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static galewright::fuzz::ScratchFolder scratch;
    const auto& root = scratch.Fresh();
    WriteFiles(scratch, std::string_view(reinterpret_cast<const char*>(data), size));
    const galewright::platform::Resources resources(root);
    SkillCatalogue catalogue;
    try {
        catalogue = SkillCatalogue::Load(resources);
    } catch (const galewright::platform::DataLoadError& e) {
        Check(!e.Problems().empty(), "a refused folder says why");
        return 0;
    }
    std::vector<std::string> owned;
    CheckSkills(catalogue, catalogue.abilities, owned);
    CheckSkills(catalogue, catalogue.strength, owned);
    CheckSkills(catalogue, catalogue.capacity, owned);
    galewright::progression::PlayerSkillAggregate aggregate;
    aggregate.SetAbilities(catalogue.abilities, owned);
    aggregate.SetStrengths(catalogue.strength, owned);
    aggregate.SetCapacity(catalogue.capacity, owned);
    return 0;
}
