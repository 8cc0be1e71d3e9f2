/*
 * Builds the skill catalogue from JSON files in several passes, gathering problems along the way
 * instead of stopping at the first. The first pass makes one typed record per file and remembers
 * its prerequisites by name. Later passes turn those names into pointers, look for loops and check
 * the sums that several skills reach together. The order matters: names can be resolved only when
 * every record exists, and the loop search follows the resolved pointers. Load throws once at the
 * end, so a caller gets either a complete catalogue or the whole list of problems.
 */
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
    // A member that belongs to another kind is unknown here: "TurnSpeed" in a strength skill is
    // reported, not silently ignored. A new field therefore has to be added both to its reader and
    // to that reader's list of names.
    std::vector<std::string_view> known(shared.begin(), shared.end());
    known.insert(known.end(), own.begin(), own.end());
    in.RejectUnknown(root, "", known);
}

// Ranges that keep every bought combination playable. Costs stay far from
// overflowing the catalogue's totals. Capacity and strength values are gains
// (the skill tree's text lists only gains, so a negative one would be a
// hidden penalty); ability rates are fractions of a city's own rate.
constexpr std::int32_t kMostCost = 1000;
// Serves twice: as the range of a single rate, from -1 to 1, and as the most that the reductions
// of one rate may reach together.
constexpr float kMostRate = 1.0f;
// Whole degrees per second, on top of the storm's own 15.
constexpr std::int32_t kMostTurnSpeed = 100;
constexpr float kMostTurnRecovery = 100.0f;
// Speed levels; each adds 15 % to the storm's speed.
constexpr std::int32_t kMostVelocity = 10;
constexpr float kMostGrowth = 100.0f;
constexpr float kMostVapour = 10.0f;
// The storm loses 15 per second over land; no skill may turn that into a gain.
constexpr float kMostLandStrength = 15.0f;
// Added to the damage rates of 2.
constexpr float kMostDamageFactor = 10.0f;
// Strength points; the storm's category table ends at 12.
constexpr std::int32_t kMostLandfallDamage = 12;
constexpr std::int32_t kMostDamageGrowth = 100;

// The fields every kind shares; the prerequisites are remembered by name.
void ReadBase(JsonFields& in, const Json& root, BaseSkill& skill, std::string& dependsOn,
              std::string& dependsOn2) {
    // The fallback values only let reading go on, so that one pass can report the problems of the
    // remaining fields too.
    skill.skillName = in.RequireString(root, "", "skillName").value_or("");
    skill.description = in.RequireString(root, "", "description").value_or("");
    skill.icon = in.RequireString(root, "", "icon").value_or("");
    skill.cost = in.RequireInt(root, "", "cost", 0, kMostCost).value_or(0);
    // These stay plain names for now, because the skill they refer to may be in a file not read
    // yet. An empty name means no prerequisite.
    dependsOn = in.OptionalString(root, "", "dependsOn");
    dependsOn2 = in.OptionalString(root, "", "dependsOn2");

    // The order of the tests matters: the value must be known to be an array before its elements
    // are visited, and an element must be a number before get<double>, which throws on other
    // types. [0, 0.5, 1, 1] passes; [0, 128, 0, 255] is reported, since the channels are fractions
    // and not bytes.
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

// Negative values are allowed here, unlike in the capacity and strength fields: -0.25 is a
// reduction by a quarter. A missing rate is 0, which CheckTotal passes over.
float Rate(JsonFields& in, const Json& root, std::string_view key) {
    return in.OptionalFloat(root, "", key, 0.0f, -kMostRate, kMostRate);
}

void ReadAbility(JsonFields& in, const Json& root, AbilitySkill& s) {
    RejectUnknown(in, root,
                  std::array<std::string_view, 8>{
                      "startPrice", "priceIncrease", "supplyRate", "prepareRate", "floodRecedeRate",
                      "evacuationRate", "prepareConfusionRate", "evacuationConfusionRate"});
    // The fallback for both prices is the value the new record already holds, so the defaults live
    // in AbilitySkill alone. The increase has a minimum of 1, while the start price may be 0.
    s.startPrice = in.OptionalInt(root, "", "startPrice", s.startPrice, 0, kMostCost);
    s.priceIncrease = in.OptionalInt(root, "", "priceIncrease", s.priceIncrease, 1, 10);
    s.supplyRate = Rate(in, root, "supplyRate");
    s.prepareRate = Rate(in, root, "prepareRate");
    s.floodRecedeRate = Rate(in, root, "floodRecedeRate");
    s.evacuationRate = Rate(in, root, "evacuationRate");
    s.prepareConfusionRate = Rate(in, root, "prepareConfusionRate");
    s.evacuationConfusionRate = Rate(in, root, "evacuationConfusionRate");
}

// Every field is optional and falls back to 0, which means no gain, so a file needs to name only
// what its skill changes.
void ReadCapacity(JsonFields& in, const Json& root, CapacitySkill& s) {
    RejectUnknown(
        in, root,
        std::array<std::string_view, 6>{"TurnSpeed", "TurnRecoveryRate", "HurricaneVelocity",
                                        "WaterVapor", "WaterStrength", "LandStrength"});
    s.TurnSpeed = in.OptionalInt(root, "", "TurnSpeed", 0, 0, kMostTurnSpeed);
    s.TurnRecoveryRate =
        in.OptionalFloat(root, "", "TurnRecoveryRate", 0.0f, 0.0f, kMostTurnRecovery);
    s.HurricaneVelocity = in.OptionalInt(root, "", "HurricaneVelocity", 0, 0, kMostVelocity);
    s.WaterVapor = in.OptionalFloat(root, "", "WaterVapor", 0.0f, 0.0f, kMostVapour);
    s.WaterStrength = in.OptionalFloat(root, "", "WaterStrength", 0.0f, 0.0f, kMostGrowth);
    // This range bounds one skill only; CheckTotal applies the same limit to the sum of all of
    // them.
    s.LandStrength = in.OptionalFloat(root, "", "LandStrength", 0.0f, 0.0f, kMostLandStrength);
}

void ReadStrength(JsonFields& in, const Json& root, StrengthSkill& s) {
    RejectUnknown(in, root,
                  std::array<std::string_view, 4>{"StructureDamage", "FloodDamage",
                                                  "LandfallDamage", "DamageGrowth"});
    s.StructureDamage =
        in.OptionalFloat(root, "", "StructureDamage", 0.0f, 0.0f, kMostDamageFactor);
    s.FloodDamage = in.OptionalFloat(root, "", "FloodDamage", 0.0f, 0.0f, kMostDamageFactor);
    s.LandfallDamage = in.OptionalInt(root, "", "LandfallDamage", 0, 0, kMostLandfallDamage);
    s.DamageGrowth = in.OptionalInt(root, "", "DamageGrowth", 0, 0, kMostDamageGrowth);
}

// A player may own every skill at once, so a limit that the game's rules set
// on a sum holds for the whole catalogue: the reductions of one ability rate
// together must leave the rate at zero or more, and the land-strength skills
// together must not make the storm grow over land.
template <typename Skill>
void CheckTotal(std::vector<std::string>& problems, std::string_view folder,
                const std::vector<std::unique_ptr<Skill>>& skills, std::string_view key,
                float Skill::*field, bool reductions, float limit, std::string_view why) {
    float total = 0.0f;
    std::string names;
    const Skill* first = nullptr;
    for (const auto& skill : skills) {
        const float value = (*skill).*field;
        // Only values on the checked side count, because a player may own the reductions without
        // the gains that would offset them. Rates of -0.75, -0.5 and 0.5 total -1.25, not -0.75,
        // and so break a limit of 1.
        if (reductions ? value >= 0.0f : value <= 0.0f) continue;
        total += value;
        names += (names.empty() ? "" : ", ") + skill->AssetName;
        if (!first) first = skill.get();
    }
    // A total exactly on the limit passes. When no skill contributed, the total is 0 and the
    // function returns here, so first is never null below.
    if (reductions ? total >= -limit : total <= limit) return;
    // The sum belongs to no single file, so the problem is filed under the first contributor,
    // while the message names all of them.
    JsonFields in(fmt::format("{}/{}.json", folder, first->AssetName));
    in.Problem(fmt::format("/{}", key),
               fmt::format("{} together give {}, {} {}: {}", names, total,
                           reductions ? "below" : "above", reductions ? -limit : limit, why));
    problems.insert(problems.end(), in.Problems().begin(), in.Problems().end());
}

// What the first pass leaves for the later ones. The pointer does not own the record, which
// belongs to the catalogue's lists; the file is kept so that later problems can still name their
// source.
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
        // The part after the last slash: "Skills/Abc" gives "Abc". Without a slash, rfind gives
        // npos, and adding 1 wraps to 0, so the whole path is taken.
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
            // Only text that parsed but holds something other than an object gets this message.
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
            // The raw pointer is taken before the record moves into its list. Moving a unique_ptr,
            // or growing the vector that holds it, leaves the record at the same address, so the
            // link stays valid.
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
            // An unknown type creates no record, so a skill that names this one as a prerequisite
            // is reported as well in the next pass. An empty type gets no message here.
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
                // Returning null also keeps the skill from being reported a second time as a loop
                // of one.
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
        // Follows the first prerequisites from each skill and stops at the first one met twice, so
        // the walk ends even on a loop. With A on B, B on C and C on B, the walk from A meets B
        // again; A is reported too, although it only leads into the loop.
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

    // Pointers to members let one check serve all six rates, each summed on its own.
    for (const auto& [key, field] :
         std::initializer_list<std::pair<std::string_view, float AbilitySkill::*>>{
             {"supplyRate", &AbilitySkill::supplyRate},
             {"prepareRate", &AbilitySkill::prepareRate},
             {"floodRecedeRate", &AbilitySkill::floodRecedeRate},
             {"evacuationRate", &AbilitySkill::evacuationRate},
             {"prepareConfusionRate", &AbilitySkill::prepareConfusionRate},
             {"evacuationConfusionRate", &AbilitySkill::evacuationConfusionRate}}) {
        CheckTotal(problems, folder, catalogue.abilities, key, field, true, kMostRate,
                   "owned together they would turn a city's rate below zero");
    }
    // Here the gains are summed, not the reductions: 10 and 5 give 15 and pass, 10 and 6 give 16
    // and are reported.
    CheckTotal(problems, folder, catalogue.capacity, "LandStrength", &CapacitySkill::LandStrength,
               false, kMostLandStrength, "owned together they would make the storm grow over land");

    // Thrown only after all passes, so one run shows the broken files, links, loops and totals
    // together.
    if (!problems.empty()) throw platform::DataLoadError(problems);
    // The records stay where they are on the heap when the catalogue is moved, so the prerequisite
    // pointers between them remain valid.
    return catalogue;
}

// A linear search by exact, case-sensitive name. Load already calls it before the links are
// resolved, so it must not rely on them.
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
