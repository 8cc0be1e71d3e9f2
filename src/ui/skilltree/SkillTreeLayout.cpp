#include "ui/skilltree/SkillTreeLayout.h"

#include <algorithm>
#include <cstddef>
#include <map>

#include "progression/BaseSkill.h"

namespace galewright::ui::skilltree {

namespace {

// A place in a tier: a skill, or a waypoint of a line that skips tiers.
struct Node {
    int skill = -1;  // index into the skills, -1 for a waypoint
    int order = 0;   // tie-break: skills first, in the order given
    std::vector<int> parents;
    bool waypointParent = false;
    float x = 0.0f;
};

class Builder {
  public:
    explicit Builder(std::span<const progression::BaseSkill* const> skills) : _skills(skills) {
        for (std::size_t i = 0; i < skills.size(); ++i) {
            _index.emplace(skills[i], static_cast<int>(i));
        }
    }

    std::vector<int> Prerequisites(int i) const {
        std::vector<int> out;
        for (const progression::BaseSkill* p : {_skills[static_cast<std::size_t>(i)]->dependsOn,
                                                _skills[static_cast<std::size_t>(i)]->dependsOn2}) {
            const auto it = p == nullptr ? _index.end() : _index.find(p);
            if (it != _index.end() && it->second != i &&
                std::find(out.begin(), out.end(), it->second) == out.end()) {
                out.push_back(it->second);
            }
        }
        return out;
    }

    // Depth of prerequisites; a skill met again on its own chain counts as
    // a root there, so a loop cannot recurse for ever.
    int Tier(int i) {
        if (_tiers.contains(i)) return _tiers[i];
        if (_visiting[i]) return 0;
        _visiting[i] = true;
        int tier = 0;
        for (const int p : Prerequisites(i)) tier = std::max(tier, Tier(p) + 1);
        _visiting[i] = false;
        _tiers[i] = tier;
        return tier;
    }

  private:
    std::span<const progression::BaseSkill* const> _skills;
    std::map<const progression::BaseSkill*, int> _index;
    std::map<int, int> _tiers;
    std::map<int, bool> _visiting;
};

// Orders a tier by where its parents are and spreads it so that neighbours
// are at least the spacing apart, as close to their parents as that allows.
void PlaceTier(std::vector<Node>& nodes, std::vector<int>& tier, float spacing, bool first) {
    if (tier.empty()) return;
    if (first) {
        const float n = static_cast<float>(tier.size());
        for (std::size_t i = 0; i < tier.size(); ++i) {
            nodes[static_cast<std::size_t>(tier[i])].x =
                (static_cast<float>(i) - (n - 1.0f) / 2.0f) * spacing;
        }
        return;
    }
    std::vector<float> wanted(nodes.size(), 0.0f);
    for (const int id : tier) {
        const Node& node = nodes[static_cast<std::size_t>(id)];
        // A skill under a skipping line stands below the line's last
        // waypoint, so the line comes down straight through its free slots.
        float sum = 0.0f;
        int count = 0;
        for (const int p : node.parents) {
            const Node& parent = nodes[static_cast<std::size_t>(p)];
            if (node.waypointParent && parent.skill >= 0) continue;
            sum += parent.x;
            ++count;
        }
        wanted[static_cast<std::size_t>(id)] = count > 0 ? sum / static_cast<float>(count) : 0.0f;
    }
    std::stable_sort(tier.begin(), tier.end(), [&](int a, int b) {
        const float wa = wanted[static_cast<std::size_t>(a)];
        const float wb = wanted[static_cast<std::size_t>(b)];
        if (wa != wb) return wa < wb;
        return nodes[static_cast<std::size_t>(a)].order < nodes[static_cast<std::size_t>(b)].order;
    });
    std::vector<float> placed(tier.size());
    for (std::size_t i = 0; i < tier.size(); ++i) {
        const float w = wanted[static_cast<std::size_t>(tier[i])];
        placed[i] = i == 0 ? w : std::max(w, placed[i - 1] + spacing);
    }
    float shift = 0.0f;
    for (std::size_t i = 0; i < tier.size(); ++i) {
        shift += wanted[static_cast<std::size_t>(tier[i])] - placed[i];
    }
    shift /= static_cast<float>(tier.size());
    for (std::size_t i = 0; i < tier.size(); ++i) {
        nodes[static_cast<std::size_t>(tier[i])].x = placed[i] + shift;
    }
}

}  // namespace

std::vector<SkillSlot> SkillTreeLayout::Arrange(
    std::span<const progression::BaseSkill* const> skills, platform::ui::Vec2 spacing) {
    Builder builder(skills);
    const int count = static_cast<int>(skills.size());
    std::vector<int> tierOf(skills.size());
    int tiers = 0;
    for (int i = 0; i < count; ++i) {
        tierOf[static_cast<std::size_t>(i)] = builder.Tier(i);
        tiers = std::max(tiers, tierOf[static_cast<std::size_t>(i)] + 1);
    }

    std::vector<Node> nodes(skills.size());
    for (int i = 0; i < count; ++i) {
        nodes[static_cast<std::size_t>(i)].skill = i;
        nodes[static_cast<std::size_t>(i)].order = i;
    }
    std::vector<std::vector<int>> rows(static_cast<std::size_t>(tiers));
    for (int i = 0; i < count; ++i)
        rows[static_cast<std::size_t>(tierOf[static_cast<std::size_t>(i)])].push_back(i);
    // Each line is a chain of parents from the prerequisite down to the
    // skill, with a waypoint in every tier it passes.
    for (int i = 0; i < count; ++i) {
        const int tier = tierOf[static_cast<std::size_t>(i)];
        for (const int p : builder.Prerequisites(i)) {
            int above = p;
            for (int t = tierOf[static_cast<std::size_t>(p)] + 1; t < tier; ++t) {
                Node waypoint;
                waypoint.order = count + static_cast<int>(nodes.size());
                waypoint.parents.push_back(above);
                nodes.push_back(waypoint);
                above = static_cast<int>(nodes.size()) - 1;
                rows[static_cast<std::size_t>(t)].push_back(above);
            }
            Node& node = nodes[static_cast<std::size_t>(i)];
            if (tierOf[static_cast<std::size_t>(p)] < tier) {
                node.parents.push_back(above);
                if (above != p) node.waypointParent = true;
            }
        }
    }

    for (std::size_t t = 0; t < rows.size(); ++t) PlaceTier(nodes, rows[t], spacing.x, t == 0);

    float minX = 0.0f;
    float maxX = 0.0f;
    for (int i = 0; i < count; ++i) {
        const float x = nodes[static_cast<std::size_t>(i)].x;
        minX = i == 0 ? x : std::min(minX, x);
        maxX = i == 0 ? x : std::max(maxX, x);
    }
    const float centre = (minX + maxX) / 2.0f;
    const float top = static_cast<float>(tiers - 1) / 2.0f * spacing.y;
    std::vector<SkillSlot> slots;
    slots.reserve(skills.size());
    for (int i = 0; i < count; ++i) {
        const int tier = tierOf[static_cast<std::size_t>(i)];
        slots.push_back({skills[static_cast<std::size_t>(i)],
                         tier,
                         {nodes[static_cast<std::size_t>(i)].x - centre,
                          top - static_cast<float>(tier) * spacing.y}});
    }
    return slots;
}

}  // namespace galewright::ui::skilltree
