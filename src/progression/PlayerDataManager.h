#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/GameScenario.h"
#include "platform/Observable.h"
#include "platform/SaveGameFile.h"
#include "platform/Subscription.h"
#include "progression/ISkillProgress.h"
#include "progression/PlayerData.h"
#include "progression/Quest.h"
#include "progression/SkillCatalogue.h"

namespace galewright::platform {
class SignalBus;
}
namespace galewright::services {
class IFeatureLogger;
}

namespace galewright::progression {

class QuestLibrary;

// Something about the saved progress that the player must be told: a title
// and a message for a notification dialog.
struct SaveNotice {
    std::string title;
    std::string message;
};

// The player's lasting progress for the whole run: loads the record once at
// start-up, answers questions about it, changes it (buying skills, completing
// quests, granting points) and writes it back to the encrypted save file after
// every change. Main thread only.
//
// A skill is owned when it was bought or when a completed quest's reward
// gives it. Reward skills are never sold, and one bought before its quest
// gave it (under an older campaign) is paid back when the quest is
// completed, or at start-up when it already was.
//
// The progress is never lost silently: a file that cannot be decrypted or read
// is moved aside under a dated name (the save file keeps it), the previous
// save is used when it can be read, and the player gets a notice. A failed
// save keeps the progress in memory, leaves the last good file in place and
// gives a notice too; the next change tries again.
//
// Progress saved by a newer version of the game (a record under a newer key,
// or a file of a newer layout) is left exactly as it is: play goes on without
// saving and the player is told, since a second progress in a file of its
// own would only strand whatever is earned here once the newer version is
// back. The same holds while another running game owns the save file.
// Properties of the record that this version does not know are written back
// as they were.
class PlayerDataManager final : public ISkillProgress {
  public:
    // Key under which the record is stored in the save file.
    static constexpr const char* PlayerDataSaveGameName = "player-save-2.0.0";
    // Name of the save file in the data folder.
    static constexpr const char* kSaveFileName = "progress.sav";

    // Where the progress is kept and how it is encrypted. An empty password
    // (the setting is missing or broken) leaves the file untouched: play goes
    // on with fresh progress that is not saved.
    struct Storage {
        std::filesystem::path file;
        std::string password;
        std::uint32_t iterations = 120000;
        // Another running game owns the file: it is only read, never changed.
        bool readOnly = false;
        // A recording is watched: the progress is read and shown, but what
        // the recorded game earns is never saved (and nobody is told so).
        bool watching = false;
        // The file is read (its key derived, most of a launch's work on the
        // main thread) on a thread of its own while the game starts; the
        // progress is settled, with the notices of its loading, at the
        // first call that reads or changes it.
        bool readInBackground = false;
    };

    // Loads the stored record (or starts with the defaults; see
    // Storage::readInBackground), subscribes to
    // PurchaseSkillSignal and loads the quest lists and the skills' prices.
    // Loading writes nothing, unless it pays back skills that completed
    // quests now give. Throws platform::DataLoadError when a quest or skill
    // file is broken.
    PlayerDataManager(services::IFeatureLogger& logger, platform::SignalBus& signalBus,
                      QuestLibrary& quests, Storage storage);
    PlayerDataManager(const PlayerDataManager&) = delete;
    PlayerDataManager& operator=(const PlayerDataManager&) = delete;

    // The loaded record; the manager owns it for the whole run.
    [[nodiscard]] const PlayerData& SaveData() const {
        Settle();
        return _saveData;
    }
    // Points in hand.
    [[nodiscard]] std::int32_t SkillPoints() const override {
        Settle();
        return _saveData.SkillPoints;
    }
    // Asset names of the bought skills, in purchase order (the record's own list).
    [[nodiscard]] std::span<const std::string> PurchasedSkills() const override {
        Settle();
        return _saveData.PurchasedSkills;
    }

    // True when the skill is present and owned: bought, or given by the
    // reward of a completed quest.
    [[nodiscard]] bool HasSkill(const BaseSkill* skill) const;
    // True when the skill is present, not owned, no quest's reward gives it
    // and the points pay for it; prerequisites are the skill tree's business.
    [[nodiscard]] bool CanPurchaseSkill(const BaseSkill* skill) const;
    [[nodiscard]] bool CanPurchaseSkill(const BaseSkill& skill) const override {
        return CanPurchaseSkill(&skill);
    }
    // True when the skill tree opens the skill: it has no first prerequisite,
    // or either of its prerequisites is owned.
    [[nodiscard]] bool PrerequisitesMet(const BaseSkill* skill) const;
    // The quest whose reward gives the skill (by asset name); null for a
    // skill that is only ever bought.
    [[nodiscard]] const Quest* RewardingQuest(std::string_view assetName) const;
    // Asset names of the skills the completed quests gave, in completion order.
    [[nodiscard]] std::vector<std::string> GrantedSkills() const override;
    // Buys the skill when CanPurchaseSkill allows it: records it, pays, fires
    // PurchaseSkillSignal and SkillPointChangeSignal, saves. False, and
    // nothing changes, otherwise.
    bool PurchaseSkill(const BaseSkill* skill);
    // Adds points (may be negative), saves, fires SkillPointChangeSignal.
    void IncreaseSkillPoints(std::int32_t points);
    // Records a first completion and pays its points and reward skills (then
    // fires SkillPointChangeSignal, so the aggregate takes the skills in); a
    // repeat does nothing.
    void CompleteQuest(const Quest& quest);
    // True when the quest id is among the completed ones.
    [[nodiscard]] bool QuestCompleted(std::int32_t questId) const;
    // True when every quest of the scenario's quest list is completed (an
    // empty list counts); false for the free-play scenarios.
    [[nodiscard]] bool CompletedAllQuests(core::GameScenario scenario) const;
    // Writes the record to the save file. Called after every change. False
    // when the file could not be written (the player has been told).
    bool Save();
    // False when nothing is saved in this game (the player has been told why).
    [[nodiscard]] bool Saves() const {
        Settle();
        return _canSave;
    }

    // Receives the id of each newly completed quest; replays the latest (0 at
    // first) to each new subscriber.
    [[nodiscard]] platform::ObservableValue<std::int32_t>& QuestCompletedEvent() {
        return _questCompletedEvent;
    }

    // Hands every notice so far to the handler, then each later one as it
    // happens. The notification dialog plugs in here; until then notices go
    // to the log only.
    void SetNoticeHandler(std::function<void(const SaveNotice&)> handler);
    // Every notice given so far, oldest first.
    [[nodiscard]] const std::vector<SaveNotice>& Notices() const {
        Settle();
        return _notices;
    }

    // The quests counted by CompletedAllQuests.
    [[nodiscard]] const std::vector<std::shared_ptr<Quest>>& RealisticQuests() const {
        return _realisticQuests;
    }
    [[nodiscard]] const std::vector<std::shared_ptr<Quest>>& GlobalWarmingQuests() const {
        return _globalWarmingQuests;
    }
    // The save file's path.
    [[nodiscard]] const std::filesystem::path& File() const { return _file.File(); }

  private:
    // Tells what keeps the file from being read or written; false when it
    // is not to be read at all.
    bool BeginLoad();
    // Takes in what the file's load found.
    void ReadLoaded(const platform::SaveGameFile::LoadResult& result);
    // What follows the load once the quests and skills are in: a watched
    // recording saves nothing, and skills that completed quests now give are
    // paid back.
    void AfterLoad();
    // Finishes a load begun in the background, waiting for it; the progress
    // is the same as if it had been loaded in the constructor.
    void Settle() const;
    // Tells of a save file that holds a newer version's progress, and stops
    // saving; version is the newer record's, empty when unknown.
    void KeepNewerSave(const std::string& version);
    void Notify(std::string title, std::string message, bool problem = true);
    // Pays back the bought skills that completed quests now give; returns
    // what to tell the player, empty when there was nothing to pay back.
    std::string RefundGrantedPurchases();

    services::IFeatureLogger& _logger;
    platform::SignalBus& _signalBus;
    std::vector<std::shared_ptr<Quest>> _realisticQuests;
    std::vector<std::shared_ptr<Quest>> _globalWarmingQuests;
    // The skills' prices and names, for paying back.
    SkillCatalogue _skills;
    platform::ObservableValue<std::int32_t> _questCompletedEvent{0};
    platform::SaveGameFile _file;
    // The file's load on its own thread, until settled; after _file, so that
    // it is waited for before the file goes.
    std::future<platform::SaveGameFile::LoadResult> _pendingLoad;
    bool _canSave;
    bool _readOnly;
    bool _watching;
    // The player hears once in a run that backups are not being kept.
    bool _backupProblemTold = false;
    PlayerData _saveData;
    std::vector<SaveNotice> _notices;
    std::function<void(const SaveNotice&)> _noticeHandler;
    platform::Subscription _purchaseSubscription;
};

}  // namespace galewright::progression
