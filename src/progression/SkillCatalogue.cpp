#include "progression/SkillCatalogue.h"

#include <algorithm>
#include <string>
#include <type_traits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/DataError.h"
#include "platform/Resources.h"

namespace galewright::progression {

namespace {

using platform::JsonObjectReader;

// The fields every kind shares; the prerequisites are remembered by name.
void ReadBase(JsonObjectReader& in, BaseSkill& skill, std::string& dependsOn,
              std::string& dependsOn2) {
    skill.skillName = in.RequireString("skillName");
    skill.description = in.RequireString("description");
    skill.icon = in.RequireString("icon");
    skill.cost = in.Int("cost", 0, true);
    if (skill.cost < 0) in.Problem("cost", "expected a cost of 0 or more");
    dependsOn = in.OptionalString("dependsOn").value_or("");
    dependsOn2 = in.OptionalString("dependsOn2").value_or("");

    if (const nlohmann::json* color = in.Member("OwnedColor", true)) {
        if (!color->is_array() || color->size() != 4 ||
            !std::all_of(color->begin(), color->end(), [](const auto& c) {
                return c.is_number() && c.template get<double>() >= 0.0 &&
                       c.template get<double>() <= 1.0;
            })) {
            in.Problem("OwnedColor", "expected [r, g, b, a], four numbers from 0 to 1");
        } else {
            skill.OwnedColor = {(*color)[0].get<float>(), (*color)[1].get<float>(),
                                (*color)[2].get<float>(), (*color)[3].get<float>()};
        }
    }
}

void ReadAbility(JsonObjectReader& in, AbilitySkill& s) {
    s.startPrice = in.Int("startPrice", s.startPrice);
    s.priceIncrease = in.Int("priceIncrease", s.priceIncrease);
    s.supplyRate = in.Float("supplyRate", 0.0f);
    s.prepareRate = in.Float("prepareRate", 0.0f);
    s.floodRecedeRate = in.Float("floodRecedeRate", 0.0f);
    s.evacuationRate = in.Float("evacuationRate", 0.0f);
    s.prepareConfusionRate = in.Float("prepareConfusionRate", 0.0f);
    s.evacuationConfusionRate = in.Float("evacuationConfusionRate", 0.0f);
}

void ReadCapacity(JsonObjectReader& in, CapacitySkill& s) {
    s.TurnSpeed = in.Int("TurnSpeed", 0);
    s.TurnRecoveryRate = in.Float("TurnRecoveryRate", 0.0f);
    s.HurricaneVelocity = in.Int("HurricaneVelocity", 0);
    s.WaterVapor = in.Float("WaterVapor", 0.0f);
    s.WaterStrength = in.Float("WaterStrength", 0.0f);
    s.LandStrength = in.Float("LandStrength", 0.0f);
}

void ReadStrength(JsonObjectReader& in, StrengthSkill& s) {
    s.StructureDamage = in.Float("StructureDamage", 0.0f);
    s.FloodDamage = in.Float("FloodDamage", 0.0f);
    s.LandfallDamage = in.Int("LandfallDamage", 0);
    s.DamageGrowth = in.Int("DamageGrowth", 0);
}

struct PendingLinks {
    BaseSkill* skill;
    std::string file;
    std::string dependsOn;
    std::string dependsOn2;
};

}  // namespace

SkillCatalogue SkillCatalogue::Load(const platform::Resources& resources, std::string_view folder) {
    SkillCatalogue catalogue;
    platform::DataProblems problems;
    std::vector<PendingLinks> links;

    for (const std::string& path : resources.List(folder)) {
        const std::string file = path + ".json";
        const std::string assetName = path.substr(path.rfind('/') + 1);
        const auto text = resources.LoadText(path);
        if (!text) {
            problems.Add(file, "", "cannot be read");
            continue;
        }
        const nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
        if (root.is_discarded()) {
            problems.Add(file, "", "is not valid JSON");
            continue;
        }
        JsonObjectReader in(root, file, "", problems);
        if (!in.Valid()) continue;
        const std::string type = in.RequireString("type");

        // Reads one record of a kind into that kind's list.
        const auto read = [&](auto& list, auto readKind) {
            using Skill = typename std::decay_t<decltype(list)>::value_type::element_type;
            auto skill = std::make_unique<Skill>();
            readKind(in, *skill);
            skill->AssetName = assetName;
            PendingLinks link{skill.get(), file, {}, {}};
            ReadBase(in, *skill, link.dependsOn, link.dependsOn2);
            in.Finish();
            links.push_back(std::move(link));
            list.push_back(std::move(skill));
        };
        if (type == "AbilitySkill") {
            read(catalogue.abilities, ReadAbility);
        } else if (type == "StrengthSkill") {
            read(catalogue.strength, ReadStrength);
        } else if (type == "CapacitySkill") {
            read(catalogue.capacity, ReadCapacity);
        } else if (!type.empty()) {
            in.Problem("type", fmt::format("expected \"AbilitySkill\", \"StrengthSkill\" or "
                                           "\"CapacitySkill\", got \"{}\"",
                                           type));
        }
    }

    // Prerequisites may name skills of any kind and any file order.
    for (const PendingLinks& link : links) {
        const auto resolve = [&](const std::string& name,
                                 std::string_view key) -> const BaseSkill* {
            if (name.empty()) return nullptr;
            const BaseSkill* target = catalogue.Find(name);
            if (!target) {
                problems.Add(link.file, fmt::format("/{}", key),
                             fmt::format("expected the asset name of a skill, got \"{}\"", name));
            } else if (target == link.skill) {
                problems.Add(link.file, fmt::format("/{}", key), "a skill cannot depend on itself");
                return nullptr;
            }
            return target;
        };
        link.skill->dependsOn = resolve(link.dependsOn, "dependsOn");
        link.skill->dependsOn2 = resolve(link.dependsOn2, "dependsOn2");
    }

    // A loop of first prerequisites has no skill to start from: none of it
    // could ever be bought.
    for (const PendingLinks& link : links) {
        std::vector<const BaseSkill*> chain{link.skill};
        for (const BaseSkill* p = link.skill->dependsOn; p; p = p->dependsOn) {
            if (std::find(chain.begin(), chain.end(), p) != chain.end()) {
                problems.Add(link.file, "/dependsOn",
                             fmt::format("the prerequisites of \"{}\" loop back on themselves",
                                         link.skill->AssetName));
                break;
            }
            chain.push_back(p);
        }
    }

    problems.ThrowIfAny(fmt::format("The skill catalogue in \"{}\" has problems:", folder));
    return catalogue;
}

const BaseSkill* SkillCatalogue::Find(std::string_view assetName) const {
    for (const auto& s : abilities) {
        if (s->AssetName == assetName) return s.get();
    }
    for (const auto& s : strength) {
        if (s->AssetName == assetName) return s.get();
    }
    for (const auto& s : capacity) {
        if (s->AssetName == assetName) return s.get();
    }
    return nullptr;
}

}  // namespace galewright::progression
