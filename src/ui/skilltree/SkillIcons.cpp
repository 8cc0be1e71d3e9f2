/*
 * Decides whether a skill is drawn as a picture or as initials. Show asks HasPicture, which tries
 * the icon font and then a PNG file; both checks go through HasFile, which remembers its answers
 * for the life of the object.
 */
#include "ui/skilltree/SkillIcons.h"

#include <cctype>
#include <filesystem>
#include <vector>

#include "platform/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "progression/BaseSkill.h"
#include "ui/icons/GameIcons.h"

namespace galewright::ui::skilltree {

namespace {

// The cast is needed because a negative char passed to the cctype functions is undefined
// behaviour.
bool IsLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

char Upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

}  // namespace

void SkillIcons::Show(const progression::BaseSkill& skill, platform::ui::Image& image,
                      platform::ui::Label* initials) const {
    const bool picture = HasPicture(skill.icon);
    // Clearing the sprite matters when the image is reused, as otherwise the previous skill's
    // picture would remain under the initials.
    image.sprite = picture ? skill.icon : std::string();
    if (initials == nullptr) return;
    initials->SetText(picture ? std::string() : Initials(skill.skillName));
    initials->SetActive(!picture);
}

bool SkillIcons::HasPicture(std::string_view sprite) const {
    if (sprite.empty()) return false;
    // A known glyph without its font file falls through to the PNG check.
    if (icons::GameIcons::Find(sprite) != nullptr &&
        HasFile(icons::GameIcons::kFont, icons::GameIcons::kFontExtension)) {
        return true;
    }
    return HasFile(sprite, ".png");
}

bool SkillIcons::HasFile(std::string_view resourcePath, std::string_view extension) const {
    std::string key = std::string(resourcePath) + std::string(extension);
    if (const auto it = _known.find(key); it != _known.end()) return it->second;
    const auto file = _resources.FileOf(resourcePath, extension);
    // With an error code, a failed file query counts as not found instead of throwing.
    std::error_code error;
    const bool found = file && std::filesystem::is_regular_file(*file, error);
    // Misses are remembered as well, so a file that appears later is not noticed.
    _known.emplace(std::move(key), found);
    return found;
}

std::string SkillIcons::Initials(std::string_view name) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < name.size()) {
        while (i < name.size() && !IsLetter(name[i])) ++i;
        const std::size_t start = i;
        while (i < name.size() && IsLetter(name[i])) ++i;
        // Trailing non-letters end in an empty run; storing it would make the word[0] reads below
        // go out of range.
        if (i > start) words.push_back(name.substr(start, i - start));
    }
    if (words.empty()) return {};
    if (words.size() == 1) {
        std::string one(1, Upper(words[0][0]));
        if (words[0].size() > 1) {
            one += static_cast<char>(std::tolower(static_cast<unsigned char>(words[0][1])));
        }
        return one;
    }
    // Lower-case words are skipped at first: "Wall of Wind" gives "WW". "Eye of storms" finds only
    // "E", so it starts again from the first two words and gives "EO".
    std::string out;
    for (const std::string_view word : words) {
        if (std::isupper(static_cast<unsigned char>(word[0])) == 0) continue;
        out += word[0];
        if (out.size() == 2) return out;
    }
    // Names written in lower case still get two letters.
    if (out.size() < 2) {
        out.clear();
        out += Upper(words[0][0]);
        out += Upper(words[1][0]);
    }
    return out;
}

}  // namespace galewright::ui::skilltree
