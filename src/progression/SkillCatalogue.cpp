#include "progression/SkillCatalogue.h"

#include <algorithm>
#include <array>
#include <string>
#include <type_traits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/JsonFields.h"
#include "platform/Resources.h"

namespace galewright::progression {

namespace {

using platform::JsonFields;
using Json = nlohmann::json;

// Reports every member that is neither shared by all kinds nor one of the kind's own.
template <std::size_t N>
void RejectUnknown(JsonFields& in, const Json& root, const std::array<std::string_view, N>& own) {
    static constexpr std::array<std::string_view, 8> shared{
        "type",       "skillName", "description", "dependsOn",
        "dependsOn2", "icon",      "OwnedColor",  "cost"};
    std::vector<std::string_view> known(shared.begin(), shared.end());
    known.insert(known.end(), own.begin(), own.end());
    in.RejectUnknown(root, "", known);
}

// The fields every kind shares; the prerequisites are remembered by name.
void ReadBase(JsonFields& in, const Json& root, BaseSkill& skill, std::string& dependsOn,
              std::string& dependsOn2) {
    skill.skillName = in.RequireString(root, "", "skillName").value_or("");
    skill.description = in.RequireString(root, "", "description").value_or("");
    skill.icon = in.RequireString(root, "", "icon").value_or("");
    skill.cost = in.RequireInt(root, "", "cost").value_or(0);
    if (skill.cost < 0) in.Problem("/cost", "expected a cost of 0 or more");
    dependsOn = in.OptionalString(root, "", "dependsOn");
    dependsOn2 = in.OptionalString(root, "", "dependsOn2");

    const auto color = root.find("OwnedColor");
    if (color == root.end()) {
        in.Problem("/OwnedColor", "missing");
    } else if (!color->is_array() || color->size() != 4 ||
               !std::all_of(color->begin(), color->end(), [](const Json& c) {
                   return c.is_number() && c.get<double>() >= 0.0 && c.get<double>() <= 1.0;
               })) {
        in.Problem("/OwnedColor", "expected [r, g, b, a], four numbers from 0 to 1");
    } else {
        skill.OwnedColor = {(*color)[0].get<float>(), (*color)[1].get<float>(),
                            (*color)[2].get<float>(), (*color)[3].get<float>()};
    }
}

void ReadAbility(JsonFields& in, const Json& root, AbilitySkill& s) {
    RejectUnknown(in, root,
                  std::array<std::string_view, 8>{
                      "startPrice", "priceIncrease", "supplyRate", "prepareRate", "floodRecedeRate",
                      "evacuationRate", "prepareConfusionRate", "evacuationConfusionRate"});
    s.startPrice = in.OptionalInt(root, "", "startPrice", s.startPrice);
    s.priceIncrease = in.OptionalInt(root, "", "priceIncrease", s.priceIncrease);
    s.supplyRate = in.OptionalFloat(root, "", "supplyRate", 0.0f);
    s.prepareRate = in.OptionalFloat(root, "", "prepareRate", 0.0f);
    s.floodRecedeRate = in.OptionalFloat(root, "", "floodRecedeRate", 0.0f);
    s.evacuationRate = in.OptionalFloat(root, "", "evacuationRate", 0.0f);
    s.prepareConfusionRate = in.OptionalFloat(root, "", "prepareConfusionRate", 0.0f);
    s.evacuationConfusionRate = in.OptionalFloat(root, "", "evacuationConfusionRate", 0.0f);
}

void ReadCapacity(JsonFields& in, const Json& root, CapacitySkill& s) {
    RejectUnknown(
        in, root,
        std::array<std::string_view, 6>{"TurnSpeed", "TurnRecoveryRate", "HurricaneVelocity",
                                        "WaterVapor", "WaterStrength", "LandStrength"});
    s.TurnSpeed = in.OptionalInt(root, "", "TurnSpeed", 0);
    s.TurnRecoveryRate = in.OptionalFloat(root, "", "TurnRecoveryRate", 0.0f);
    s.HurricaneVelocity = in.OptionalInt(root, "", "HurricaneVelocity", 0);
    s.WaterVapor = in.OptionalFloat(root, "", "WaterVapor", 0.0f);
    s.WaterStrength = in.OptionalFloat(root, "", "WaterStrength", 0.0f);
    s.LandStrength = in.OptionalFloat(root, "", "LandStrength", 0.0f);
}

void ReadStrength(JsonFields& in, const Json& root, StrengthSkill& s) {
    RejectUnknown(in, root,
                  std::array<std::string_view, 4>{"StructureDamage", "FloodDamage",
                                                  "LandfallDamage", "DamageGrowth"});
    s.StructureDamage = in.OptionalFloat(root, "", "StructureDamage", 0.0f);
    s.FloodDamage = in.OptionalFloat(root, "", "FloodDamage", 0.0f);
    s.LandfallDamage = in.OptionalInt(root, "", "LandfallDamage", 0);
    s.DamageGrowth = in.OptionalInt(root, "", "DamageGrowth", 0);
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
    std::vector<std::string> problems;
    std::vector<PendingLinks> links;
    const auto collect = [&problems](const JsonFields& fields) {
        problems.insert(problems.end(), fields.Problems().begin(), fields.Problems().end());
    };

    for (const std::string& path : resources.List(folder)) {
        const std::string file = path + ".json";
        const std::string assetName = path.substr(path.rfind('/') + 1);
        JsonFields in(file);
        const auto text = resources.LoadText(path);
        if (!text) {
            in.Problem("", "cannot be read");
            collect(in);
            continue;
        }
        const auto root = in.Parse(*text);
        if (!root || !root->is_object()) {
            if (root)
                in.Problem(
                    "", "expected an object, found " + std::string(platform::JsonTypeName(*root)));
            collect(in);
            continue;
        }
        const std::string type = in.RequireString(*root, "", "type").value_or("");

        // Reads one record of a kind into that kind's list.
        const auto read = [&](auto& list, auto readKind) {
            using Skill = typename std::decay_t<decltype(list)>::value_type::element_type;
            auto skill = std::make_unique<Skill>();
            readKind(in, *root, *skill);
            skill->AssetName = assetName;
            PendingLinks link{skill.get(), file, {}, {}};
            ReadBase(in, *root, *skill, link.dependsOn, link.dependsOn2);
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
            in.Problem("/type", fmt::format("expected \"AbilitySkill\", \"StrengthSkill\" or "
                                            "\"CapacitySkill\", found \"{}\"",
                                            type));
        }
        collect(in);
    }

    // Prerequisites may name skills of any kind and any file order.
    for (const PendingLinks& link : links) {
        JsonFields in(link.file);
        const auto resolve = [&](const std::string& name, const char* pointer) -> const BaseSkill* {
            if (name.empty()) return nullptr;
            const BaseSkill* target = catalogue.Find(name);
            if (!target) {
                in.Problem(pointer,
                           fmt::format("expected the asset name of a skill, found \"{}\"", name));
            } else if (target == link.skill) {
                in.Problem(pointer, "a skill cannot depend on itself");
                return nullptr;
            }
            return target;
        };
        link.skill->dependsOn = resolve(link.dependsOn, "/dependsOn");
        link.skill->dependsOn2 = resolve(link.dependsOn2, "/dependsOn2");
        collect(in);
    }

    // A loop of first prerequisites has no skill to start from: none of it
    // could ever be bought.
    for (const PendingLinks& link : links) {
        std::vector<const BaseSkill*> chain{link.skill};
        for (const BaseSkill* p = link.skill->dependsOn; p; p = p->dependsOn) {
            if (std::find(chain.begin(), chain.end(), p) != chain.end()) {
                JsonFields in(link.file);
                in.Problem("/dependsOn",
                           fmt::format("the prerequisites of \"{}\" loop back on themselves",
                                       link.skill->AssetName));
                collect(in);
                break;
            }
            chain.push_back(p);
        }
    }

    if (!problems.empty()) throw platform::DataLoadError(problems);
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
