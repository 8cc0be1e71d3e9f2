/*
 * Keeps the player's points, purchased skills and completed quests in memory and in step with the
 * save file. Construction reads the file at once or starts a background load, which Settle
 * collects at the first call that needs the progress. Changes are made in memory, written through
 * Save and announced by signals. The flag _canSave gates writing: it is off without a password, in
 * a read-only or watching session and beside a newer version's save, and progress then changes in
 * memory only. Messages for the player are kept as notices, so a handler set later still hears
 * them.
 */
#include "progression/PlayerDataManager.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "core/signals/SkillSignals.h"
#include "platform/Concurrency.h"
#include "platform/SignalBus.h"
#include "progression/BaseSkill.h"
#include "progression/QuestLibrary.h"
#include "progression/SkillRules.h"
#include "services/IFeatureLogger.h"

namespace galewright::progression {

namespace {

constexpr const char* kNoticeTitle = "Saved progress";
constexpr const char* kRefundTitle = "Points returned";

// Points never wrap around, however many are granted.
std::int32_t AddPoints(std::int32_t points, std::int64_t change) {
    // The sum is formed in 64 bits, where two 32-bit amounts cannot overflow, and only then
    // clamped and narrowed: 2147483640 plus 100 gives 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        std::int64_t{points} + change, std::numeric_limits<std::int32_t>::min(),
        std::numeric_limits<std::int32_t>::max()));
}

// The version numbers in a record's key ("player-save-2.0.0" gives 2, 0,
// 0); empty for a name that is not a record's key.
std::vector<int> KeyVersion(std::string_view name) {
    constexpr std::string_view kPrefix = "player-save-";
    if (!name.starts_with(kPrefix)) return {};
    std::vector<int> version;
    std::string_view rest = name.substr(kPrefix.size());
    while (true) {
        int part = 0;
        // Parsing stops at the first character that is not part of the number, so "2.0.0" gives 2
        // and leaves ".0.0". Nothing after a dot, or a number too large for int, is an error and
        // rejects the whole name.
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), part);
        if (error != std::errc() || end == rest.data()) return {};
        version.push_back(part);
        rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
        if (rest.empty()) return version;
        if (rest.front() != '.') return {};
        rest.remove_prefix(1);
    }
}

// True when version a comes after version b (missing parts count as 0).
bool Later(const std::vector<int>& a, const std::vector<int>& b) {
    // Parts are compared as numbers, so 2.10 comes after 2.9, and 2.0 equals 2.0.0. The empty
    // version of a name that is no key counts as all zeros.
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const int x = i < a.size() ? a[i] : 0;
        const int y = i < b.size() ? b[i] : 0;
        if (x != y) return x > y;
    }
    return false;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty()) text += "; ";
        text += line;
    }
    return text;
}

}  // namespace

PlayerDataManager::PlayerDataManager(services::IFeatureLogger& logger,
                                     platform::SignalBus& signalBus, QuestLibrary& quests,
                                     Storage storage)
    : _logger(logger),
      _signalBus(signalBus),
      _file(std::move(storage.file),
            {storage.password, storage.iterations, storage.readOnly || storage.watching}),
      _canSave(!storage.password.empty()),
      _readOnly(storage.readOnly),
      _watching(storage.watching) {
    // When this is false the file is not read and the default progress stays.
    if (BeginLoad()) {
        if (storage.readInBackground) {
            // Nothing else touches the file until the load is settled. A
            // page without threads reads it at that first use instead.
            _pendingLoad = std::async(platform::kOwnThread, [this] { return _file.Load(); });
        } else {
            ReadLoaded(_file.Load());
        }
    }
    // The same signal serves as request and as announcement. PurchaseSkill fires it again once the
    // skill is owned, so this handler runs a second time inside the first, gets false and stops
    // there.
    _purchaseSubscription =
        _signalBus.Subscribe<signals::PurchaseSkillSignal>([this](const auto& signal) {
            if (PurchaseSkill(signal.Skill)) {
                _signalBus.Fire(signals::SkillPointChangeSignal{_saveData.SkillPoints});
            }
        });
    _realisticQuests = quests.LoadScenario(core::GameScenario::Realistic);
    _globalWarmingQuests = quests.LoadScenario(core::GameScenario::GlobalWarming);
    _skills = SkillCatalogue::Load(quests.Resources());
    // The refund in AfterLoad needs the quests and the skill catalogue, so it has to follow the
    // three loads above. With a background load still pending it is left to Settle.
    if (!_pendingLoad.valid()) AfterLoad();
}

void PlayerDataManager::AfterLoad() {
    // Switched off before the refund, so that a watching session gets the points back in memory
    // while the Save below writes nothing.
    if (_watching) _canSave = false;
    // Saves from before a quest gave these skills get their points back at once.
    if (std::string refund = RefundGrantedPurchases(); !refund.empty()) {
        Save();
        Notify(kRefundTitle, std::move(refund), false);
    }
}

void PlayerDataManager::Settle() const {
    if (!_pendingLoad.valid()) return;
    // Main thread only, as every call: the first one that needs the progress
    // finishes its load, which a const call may do too.
    auto& self = const_cast<PlayerDataManager&>(*this);
    // Waits for the background load if it is still running. Taking the result also makes the
    // future invalid, so the load is read once and the Settle calls made from within AfterLoad
    // return at once instead of recursing.
    self.ReadLoaded(self._pendingLoad.get());
    self.AfterLoad();
}

bool PlayerDataManager::BeginLoad() {
    // At this point _canSave still says only whether there is a password, so this test has to come
    // before the read-only one changes it.
    if (!_canSave) {
        // Without the password the file cannot be read, and trying would only
        // mark a good file as damaged.
        Notify(kNoticeTitle,
               "The save settings are broken, so progress cannot be loaded or saved in this "
               "game. The save file " +
                   File().string() + " is left as it is.");
        return false;
    }
    if (_readOnly) {
        // Only writing is turned off; the method still returns true, so the progress is read and
        // shown.
        _canSave = false;
        Notify(kNoticeTitle,
               "Another Galewright is running with the same saved progress, so this one only "
               "reads it: nothing you do in this game is saved. Carry on in the other game to "
               "keep your progress.");
    }
    return true;
}

// Turns the outcome of a file load into progress and notices. A missing, damaged or newer file
// leaves the defaults in place, while a loaded or recovered one goes on to the record stored under
// our key.
void PlayerDataManager::ReadLoaded(const platform::SaveGameFile::LoadResult& result) {
    const std::string keptAs = result.movedTo.empty() ? std::string()
                                                      : " The unreadable file was kept as " +
                                                            result.movedTo.string() + ".";
    using Status = platform::SaveGameFile::LoadStatus;
    switch (result.status) {
        case Status::Missing:
            return;  // first start: the defaults, nothing written yet
        case Status::Loaded:
            break;
        case Status::RecoveredFromBackup:
            Notify(kNoticeTitle, "Your saved progress could not be read (" + result.problem +
                                     "), so the progress of the save before it was loaded." +
                                     keptAs);
            break;
        case Status::RestoredSetAside:
            Notify(kNoticeTitle,
                   (result.problem.empty() ? std::string("The save")
                                           : "Your saved progress could not be read (" +
                                                 result.problem + "), but the save") +
                       " kept aside as " + result.restoredFrom.string() +
                       " earlier can be read again, so its progress was loaded." + keptAs);
            break;
        case Status::Damaged:
            Notify(kNoticeTitle, "Your saved progress could not be read (" + result.problem +
                                     "). The game starts with fresh progress." + keptAs);
            // Does not touch _canSave, so fresh progress may be written later. The newer-version
            // case below turns saving off instead.
            return;
        case Status::NewerVersion:
            KeepNewerSave({});
            return;
    }
    const std::vector<int> ours = KeyVersion(PlayerDataSaveGameName);
    // A readable file may also hold a newer version's record. Finding one stops all saving, but
    // our own record is still loaded below.
    for (const std::string& name : _file.Names()) {
        if (Later(KeyVersion(name), ours)) {
            // Takes what follows the last hyphen: "player-save-2.1.0" gives "2.1.0".
            KeepNewerSave(name.substr(name.rfind('-') + 1));
            break;
        }
    }
    const auto stored = _file.Get(PlayerDataSaveGameName);
    // Without a record under our key the defaults stay, and this is not reported as a problem.
    if (!stored) return;
    std::vector<std::string> problems;
    _saveData = PlayerData::FromJson(*stored, problems);
    if (!problems.empty()) {
        // What could be read is kept; the file as it was is kept too, since
        // the next save drops what could not be read.
        const auto copy = _canSave ? _file.KeepCopyAside() : std::filesystem::path();
        Notify(kNoticeTitle,
               "Part of your saved progress could not be read (" + Joined(problems) +
                   "); the rest was loaded." +
                   (copy.empty() ? std::string() : " The file was kept as " + copy.string() + "."));
    }
}

void PlayerDataManager::KeepNewerSave(const std::string& version) {
    // Nothing here turns saving on again, so it stays off for the rest of the run.
    _canSave = false;
    Notify(kNoticeTitle,
           "Your progress was saved by a newer version of Galewright" +
               (version.empty() ? std::string() : " (version " + version + ")") +
               ". This version leaves it as it is and saves nothing in this game, so play the "
               "newer version to keep your progress.");
}

void PlayerDataManager::Notify(std::string title, std::string message, bool problem) {
    if (problem) {
        _logger.Error(title + ": " + message);
    } else {
        _logger.Info(title + ": " + message);
    }
    // The strings are moved from here, so the logging has to come first. The notice is stored even
    // when no handler is set, as during construction, and SetNoticeHandler passes it on later.
    _notices.push_back({std::move(title), std::move(message)});
    if (_noticeHandler) _noticeHandler(_notices.back());
}

void PlayerDataManager::SetNoticeHandler(std::function<void(const SaveNotice&)> handler) {
    // An empty function takes the handler away. Notices are not dropped once told, so a handler
    // set later hears all of them again.
    _noticeHandler = std::move(handler);
    if (!_noticeHandler) return;
    const std::vector<SaveNotice> earlier = _notices;  // a handler may add more
    for (const SaveNotice& notice : earlier) _noticeHandler(notice);
}

bool PlayerDataManager::HasSkill(const BaseSkill* skill) const {
    Settle();
    if (!skill) return false;
    if (std::find(_saveData.PurchasedSkills.begin(), _saveData.PurchasedSkills.end(),
                  skill->AssetName) != _saveData.PurchasedSkills.end()) {
        return true;
    }
    // Ownership through a reward is worked out from the completed quests and not stored with the
    // bought skills.
    const Quest* quest = RewardingQuest(skill->AssetName);
    return quest != nullptr && QuestCompleted(quest->id);
}

bool PlayerDataManager::CanPurchaseSkill(const BaseSkill* skill) const {
    Settle();
    // The null test has to come first. A skill that a quest rewards cannot be bought even while
    // that quest is open, so no points go into something the player will be given.
    return skill && _saveData.SkillPoints >= skill->cost && !HasSkill(skill) &&
           RewardingQuest(skill->AssetName) == nullptr;
}

bool PlayerDataManager::PrerequisitesMet(const BaseSkill* skill) const {
    // The qualified name reaches the namespace's function instead of this method again. Ownership
    // is asked through HasSkill, so rewarded skills meet a prerequisite as bought ones do.
    return skill != nullptr && progression::PrerequisitesMet(
                                   *skill, [this](const BaseSkill& s) { return HasSkill(&s); });
}

// Searches the realistic quests before the global warming ones and gives the first match. The
// quest stays owned by those lists, so the pointer must not be deleted.
const Quest* PlayerDataManager::RewardingQuest(std::string_view assetName) const {
    for (const auto* quests : {&_realisticQuests, &_globalWarmingQuests}) {
        for (const auto& quest : *quests) {
            if (std::find(quest->rewardSkills.begin(), quest->rewardSkills.end(), assetName) !=
                quest->rewardSkills.end()) {
                return quest.get();
            }
        }
    }
    return nullptr;
}

std::vector<std::string> PlayerDataManager::GrantedSkills() const {
    Settle();
    std::vector<std::string> granted;
    // Follows the completion order, so earlier rewards come first. An id that no loaded quest has
    // adds nothing.
    for (const std::int32_t id : _saveData.CompletedQuests) {
        for (const auto* quests : {&_realisticQuests, &_globalWarmingQuests}) {
            for (const auto& quest : *quests) {
                if (quest->id != id) continue;
                granted.insert(granted.end(), quest->rewardSkills.begin(),
                               quest->rewardSkills.end());
            }
        }
    }
    return granted;
}

// Takes skills that a completed quest now grants off the bought list and returns their points;
// they stay owned through the quest. Gives the sentence for the player, or an empty string when
// nothing changed. Saving and notifying are left to the caller.
std::string PlayerDataManager::RefundGrantedPurchases() {
    const std::vector<std::string> granted = GrantedSkills();
    std::vector<std::string> names;
    std::int64_t points = 0;
    std::erase_if(_saveData.PurchasedSkills, [&](const std::string& bought) {
        const BaseSkill* skill = _skills.Find(bought);
        // A skill missing from the catalogue has no known cost to give back, so it stays bought.
        if (skill == nullptr ||
            std::find(granted.begin(), granted.end(), bought) == granted.end()) {
            return false;
        }
        names.push_back(skill->skillName);
        // This is the skill's cost in the present catalogue, since the record keeps no price paid.
        points += skill->cost;
        return true;
    });
    if (names.empty()) return {};
    _saveData.SkillPoints = AddPoints(_saveData.SkillPoints, points);
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Three names read "A, B and C": the second gets a comma before it, and the last gets
        // "and".
        if (i > 0) list += i + 1 == names.size() ? " and " : ", ";
        list += names[i];
    }
    return list + (names.size() == 1 ? " now comes" : " now come") +
           " with the reward of a quest you have completed, so the " + std::to_string(points) +
           " Hurricane " + (points == 1 ? "Point" : "Points") + " you paid " +
           (points == 1 ? "is" : "are") + " back in your hand.";
}

bool PlayerDataManager::PurchaseSkill(const BaseSkill* skill) {
    if (!CanPurchaseSkill(skill)) return false;
    // The skill and the points both change before any signal goes out, so listeners see the
    // finished purchase and the nested request is refused as already owned.
    _saveData.PurchasedSkills.push_back(skill->AssetName);
    _saveData.SkillPoints -= skill->cost;
    // Announces the purchase; our own handler finds the skill owned.
    _signalBus.Fire(signals::PurchaseSkillSignal{skill});
    _signalBus.Fire(signals::SkillPointChangeSignal{_saveData.SkillPoints});
    Save();
    // True means the skill is owned now, even if Save could not write it.
    return true;
}

void PlayerDataManager::IncreaseSkillPoints(std::int32_t points) {
    // A load still pending has to be collected first, or it would later replace _saveData and lose
    // the points added here.
    Settle();
    _saveData.SkillPoints = AddPoints(_saveData.SkillPoints, points);
    Save();
    _signalBus.Fire(signals::SkillPointChangeSignal{_saveData.SkillPoints});
}

void PlayerDataManager::CompleteQuest(const Quest& quest) {
    // A quest pays its points once; completing it again changes nothing and fires nothing. The
    // call also settles a pending load before the changes below.
    if (QuestCompleted(quest.id)) return;
    // The id has to be in the list before the refund, which finds the granted skills through the
    // completed ids.
    _saveData.CompletedQuests.push_back(quest.id);
    _saveData.SkillPoints = AddPoints(_saveData.SkillPoints, quest.skillPoints);
    std::string refund = RefundGrantedPurchases();
    Save();
    if (!refund.empty()) Notify(kRefundTitle, std::move(refund), false);
    if (!quest.rewardSkills.empty()) {
        // The storm owns more now: the aggregate and open screens recompute.
        _signalBus.Fire(signals::SkillPointChangeSignal{_saveData.SkillPoints});
    }
    // Set last, so that whoever reacts to it finds the points, rewards and refund already in
    // place.
    _questCompletedEvent.Set(quest.id);
}

bool PlayerDataManager::QuestCompleted(std::int32_t questId) const {
    Settle();
    return std::find(_saveData.CompletedQuests.begin(), _saveData.CompletedQuests.end(), questId) !=
           _saveData.CompletedQuests.end();
}

bool PlayerDataManager::CompletedAllQuests(core::GameScenario scenario) const {
    const std::vector<std::shared_ptr<Quest>>* quests = nullptr;
    if (scenario == core::GameScenario::Realistic) {
        quests = &_realisticQuests;
    } else if (scenario == core::GameScenario::GlobalWarming) {
        quests = &_globalWarmingQuests;
    } else {
        // Other scenarios have no quest list here and count as not completed.
        return false;
    }
    return std::all_of(quests->begin(), quests->end(),
                       [this](const auto& quest) { return QuestCompleted(quest->id); });
}

bool PlayerDataManager::Save() {
    Settle();
    // Quiet on purpose of the flag: no notice is added, so a session that cannot save does not
    // repeat one with every change.
    if (!_canSave) return false;
    _file.Set(PlayerDataSaveGameName, _saveData.ToJson());
    if (const auto saved = _file.Save(); !saved) {
        // The progress in memory is not rolled back, so the next successful save writes this
        // change as well.
        Notify(kNoticeTitle, "Your progress could not be saved (" + saved.Error() +
                                 "). It is kept for this game and saved again with the next "
                                 "change.");
        return false;
    }
    // The save itself succeeded, so the result is still true. The flag is not cleared again, so a
    // lasting backup problem is told once per run and not after every save.
    if (!_file.BackupProblem().empty() && !_backupProblemTold) {
        _backupProblemTold = true;
        Notify(kNoticeTitle,
               "Your progress was saved, but no copy of the save before it could "
               "be kept (" +
                   _file.BackupProblem() +
                   "), so a damaged save could not fall back on it. Saving goes on "
                   "without that copy until it can be made again.");
    }
    return true;
}

}  // namespace galewright::progression
