#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "platform/IAudio.h"
#include "platform/IDevice.h"
#include "platform/IGamesService.h"
#include "platform/Log.h"
#include "platform/MessageChannel.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Routines.h"
#include "platform/SignalBus.h"
#include "progression/FixedSkillProgress.h"
#include "progression/PlayerDataManager.h"
#include "progression/QuestLibrary.h"
#include "progression/SkillsManager.h"
#include "replay/ResumableGame.h"
#include "scenes/ScreenHost.h"
#include "services/FeatureLogger.h"
#include "services/GameReviews.h"
#include "services/SocialManager.h"
#include "ui/notification/NotificationDialogFactory.h"
#include "ui/settings/DisplaySettings.h"

namespace galewright::platform {
class LocalGamesService;
class OnlineGamesService;
}  // namespace galewright::platform
namespace galewright::ui::social {
class LeaderboardUI;
class PlayerNameDialog;
}  // namespace galewright::ui::social

namespace galewright::scenes {

// The application-wide composition root: everything that lives for the whole
// run and is shared by both scenes. Built once at start-up, in the order of
// the members below.
class AppServices {
  public:
    // What the application hands in: the platform it runs on.
    struct Platform {
        platform::Log& log;
        const platform::IClock& clock;
        platform::IDevice& device;
        platform::Resources resources;
        platform::DataFolder dataFolder;
        // The run's master generator; every consumer gets a stream forked from it.
        platform::Random random;
        // Whether to write the log file into the data folder.
        bool writeLogFile = true;
        // Run the background workers' passes inline, one after another, so
        // that a seeded run repeats exactly (tests and the headless runner).
        bool deterministicWorkers = false;
        // When set, the storm owns exactly these skills (asset names) for the
        // run instead of the saved ones; the saved progress is still loaded
        // and kept (the headless runner's --skills).
        std::optional<std::vector<std::string>> purchasedSkills = std::nullopt;
        // The save file; empty for the data folder's own.
        std::filesystem::path progressFile = {};
        // The widget tree and camera of a windowed run; none when headless.
        ScreenHost* screens = nullptr;
        // Keep leaderboards in the data folder's games store and sign the
        // player in at start-up (the windowed game); without it there is no
        // games service and nobody signs in.
        bool gamesService = false;
        // Whether each game is recorded, and where: a file, or when empty a
        // new file in replays/ of the data folder.
        bool recordGames = true;
        std::filesystem::path recordFile = {};
        // A recording the game scenes play instead of the player (--replay);
        // it outlives the services.
        const replay::Replay* replay = nullptr;
    };

    // Builds every service in member order. Throws platform::DataLoadError when
    // the skill catalogue or a quest file is broken.
    explicit AppServices(Platform platform);
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;
    ~AppServices();

    // Runs the application's per-frame waits (the sign-in's); once per
    // rendered frame, whatever scene is shown.
    void Frame();
    // The application's per-frame routines.
    [[nodiscard]] platform::RoutineRunner& Routines() { return _routines; }

    [[nodiscard]] platform::Log& Log() { return _log; }
    [[nodiscard]] const platform::IClock& Clock() const { return _clock; }
    [[nodiscard]] platform::IDevice& Device() { return _device; }
    // The sound output: silent until the window layer hands in its device.
    [[nodiscard]] platform::IAudio& Audio() { return *_audio; }
    // Plays the scenes' sound on this output from the next scene on; it must
    // outlive every scene.
    void UseAudio(platform::IAudio& audio) { _audio = &audio; }
    [[nodiscard]] const platform::Resources& Resources() const { return _resources; }
    [[nodiscard]] const platform::DataFolder& DataFolder() const { return _dataFolder; }
    // True when another running game holds the data folder (or the folder of
    // the save file): this one then only reads the progress and saves none,
    // and the player has been told.
    [[nodiscard]] bool AnotherGameRunning() const { return _anotherGameRunning; }
    [[nodiscard]] platform::Preferences& Preferences() { return *_preferences; }
    // The player's interface scale, palette and full screen, kept in the
    // preferences.
    [[nodiscard]] ui::settings::DisplaySettings& Display() { return *_display; }
    // A new random stream for one consumer; drawn in construction order, so a
    // seeded run repeats exactly.
    [[nodiscard]] platform::Random ForkRandom() { return _random.Fork(); }
    // Where the run's master generator stands: a game scene records it before
    // it forks its streams.
    [[nodiscard]] platform::Random::State RandomState() const { return _random.Save(); }
    // The version of the game data (replay::DataVersion): a run that records
    // its games starts working it out on a thread of its own at launch, and
    // the first call waits for it; otherwise the first call works it out.
    [[nodiscard]] const std::string& DataVersion();
    // Whether games are recorded, and the file to write (empty: a new one in
    // the data folder's replays/).
    [[nodiscard]] bool RecordGames() const { return _recordGames; }
    [[nodiscard]] const std::filesystem::path& RecordFile() const { return _recordFile; }
    // The recording being played, or null in play.
    [[nodiscard]] const replay::Replay* Replay() const { return _replay; }
    // The progress the skills are aggregated from: the save's, or the fixed one.
    [[nodiscard]] const progression::ISkillProgress& SkillProgress() const { return _skillSource; }
    // The fixed progress given up front (or that of a game being brought
    // back), or null when the save's is used.
    [[nodiscard]] progression::FixedSkillProgress* FixedSkills() {
        return _resumeSkills ? _resumeSkills.get() : _skillProgress.get();
    }

    // The newest game left before its end, if this game can bring it back
    // exactly; why a recording that looks like one cannot be goes to the log.
    [[nodiscard]] replay::ResumeSearch FindResumableGame();
    // The game the next game scene brings back instead of starting anew.
    void SetResume(std::unique_ptr<replay::ResumableGame> game) { _resume = std::move(game); }
    [[nodiscard]] const replay::ResumableGame* PendingResume() const { return _resume.get(); }
    // Hands the pending game to the scene that brings it back: the run's
    // generator goes back to where it stood when that game began, and the
    // storm owns the skills it began with until EndResume.
    [[nodiscard]] std::unique_ptr<replay::ResumableGame> TakeResume();
    // The game brought back has caught up: the storm owns the player's skills again.
    void EndResume();
    // True when the workers run inline instead of on their threads.
    [[nodiscard]] bool DeterministicWorkers() const { return _deterministicWorkers; }

    // The signal bus with the whole catalogue declared.
    [[nodiscard]] platform::SignalBus& Signals() { return _signals; }
    // The application-wide message channel.
    [[nodiscard]] platform::MessageChannel& Messages() { return _messages; }
    // The game-wide feature logger ("Galewright", level Warning).
    [[nodiscard]] services::IFeatureLogger& FeatureLogger() { return *_featureLogger; }
    // Every quest file, one shared instance each for the run.
    [[nodiscard]] progression::QuestLibrary& Quests() { return *_quests; }
    // The player's saved progress.
    [[nodiscard]] progression::PlayerDataManager& PlayerDataManager() {
        return *_playerDataManager;
    }
    // The skill catalogue and the aggregate of the bought skills.
    [[nodiscard]] progression::SkillsManager& SkillsManager() { return *_skillsManager; }
    // The widget tree and camera of a windowed run, or null when headless.
    [[nodiscard]] ScreenHost* Screens() const { return _screens; }
    // Dialogs that tell the player of a failure (windowed runs only).
    [[nodiscard]] ui::notification::NotificationDialogFactory* Dialogs() const {
        return _dialogs.get();
    }
    // True when the run has a games service the start-up signs in to.
    [[nodiscard]] bool HasGamesService() const { return _localGames != nullptr; }
    // The games service (one that is never active when the run has none).
    [[nodiscard]] platform::IGamesService& GamesService() { return *_games; }
    // The signed-in player's name, for the settings; null without a service.
    [[nodiscard]] platform::IPlayerProfile* PlayerProfile() const;
    // The online leaderboards' server, for the settings; null without a service.
    [[nodiscard]] platform::IScoreServerSetting* ScoreServerSetting() const;
    // What the leaderboard screen reads: the online boards when the game has
    // the online client, the boards kept on this device otherwise.
    [[nodiscard]] platform::ILeaderboardReader& LeaderboardReader() const;
    // Sets how the game being played hands over its finished recording for
    // the online post (the game scene, while it lives); empty for none.
    void SetRecordingSource(std::function<std::optional<std::filesystem::path>()> source) {
        _recordingSource = std::move(source);
    }
    // Signs in, posts scores and opens the leaderboards.
    [[nodiscard]] services::SocialManager& SocialManager() { return *_social; }
    // The leaderboard screen (windowed runs with a games service only).
    [[nodiscard]] ui::social::LeaderboardUI* LeaderboardScreen() const {
        return _leaderboard.get();
    }
    // True while the name prompt or the leaderboard screen is up.
    [[nodiscard]] bool ServiceScreenOpen() const;
    // The review store on this device, whose card the main menu shows.
    [[nodiscard]] services::LocalReviewStore& ReviewStore() { return *_reviewStore; }

  private:
    // The progress the aggregate reads: the save's or the fixed one, or
    // while a game is brought back the skills that game began with.
    class SkillSource final : public progression::ISkillProgress {
      public:
        [[nodiscard]] std::int32_t SkillPoints() const override { return target->SkillPoints(); }
        [[nodiscard]] std::span<const std::string> PurchasedSkills() const override {
            return target->PurchasedSkills();
        }
        [[nodiscard]] std::vector<std::string> GrantedSkills() const override {
            return target->GrantedSkills();
        }
        [[nodiscard]] bool CanPurchaseSkill(const progression::BaseSkill& skill) const override {
            return target->CanPurchaseSkill(skill);
        }
        const progression::ISkillProgress* target = nullptr;
    };

    // Takes a folder's lock; another holder makes this game read-only.
    platform::DataFolder::Lock LockFolder(const platform::DataFolder& folder);
    // Tells the player (a dialog, or the log when headless).
    void Notify(std::string_view title, std::string_view message);
    // The games service, the social manager, the review prompt and their screens.
    void MakeDeviceServices(bool gamesService);
    // Asks for the player's name in a dialog; the first sign-in's prompt.
    void AskPlayerName(std::function<void(const std::string&)> named);

    platform::Log& _log;
    const platform::IClock& _clock;
    platform::IDevice& _device;
    platform::NullAudio _silence;
    platform::IAudio* _audio = &_silence;
    platform::Resources _resources;
    platform::DataFolder _dataFolder;
    // Held for the whole run, so that a second game on the same folder never
    // saves over this one's progress.
    platform::DataFolder::Lock _dataLock;
    // The save file's own folder when it lies outside the data folder.
    platform::DataFolder::Lock _saveFolderLock;
    bool _anotherGameRunning = false;
    platform::Random _random;
    bool _deterministicWorkers;
    std::unique_ptr<platform::Preferences> _preferences;
    std::unique_ptr<ui::settings::DisplaySettings> _display;
    platform::SignalBus _signals;
    platform::MessageChannel _messages;
    std::unique_ptr<services::FeatureLogger> _featureLogger;
    std::unique_ptr<progression::QuestLibrary> _quests;
    std::unique_ptr<progression::PlayerDataManager> _playerDataManager;
    // Only with Platform::purchasedSkills set.
    std::unique_ptr<progression::FixedSkillProgress> _skillProgress;
    // What the aggregate reads; one of the two above, or the one below.
    SkillSource _skillSource;
    // The skills of a game being brought back, while it catches up.
    std::unique_ptr<progression::FixedSkillProgress> _resumeSkills;
    std::unique_ptr<replay::ResumableGame> _resume;
    std::unique_ptr<progression::SkillsManager> _skillsManager;
    ScreenHost* _screens;
    bool _recordGames;
    std::filesystem::path _recordFile;
    const replay::Replay* _replay;
    std::string _dataVersion;
    // The data version being worked out, from launch until the first call.
    std::future<std::string> _pendingDataVersion;
    std::unique_ptr<ui::notification::NotificationDialogFactory> _dialogs;
    platform::RoutineRunner _routines;
    platform::NullGamesService _noGames;
    std::unique_ptr<platform::LocalGamesService> _localGames;
    // Over the local one; destroyed first, which stops its thread.
#if GALEWRIGHT_ONLINE_SCORES
    std::unique_ptr<platform::OnlineGamesService> _onlineGames;
#endif
    std::function<std::optional<std::filesystem::path>()> _recordingSource;
    platform::IGamesService* _games = &_noGames;
    std::unique_ptr<services::FeatureLogger> _socialLogger;
    std::unique_ptr<services::SocialManager> _social;
    std::unique_ptr<services::FeatureLogger> _reviewLogger;
    std::unique_ptr<services::LocalReviewStore> _reviewStore;
    std::unique_ptr<services::StoreGameReviews> _reviews;
    std::unique_ptr<services::GameReviewManager> _reviewManager;
    std::unique_ptr<ui::social::LeaderboardUI> _leaderboard;
    std::unique_ptr<ui::social::PlayerNameDialog> _nameDialog;
    platform::Subscription _hideOnSceneChange;
};

}  // namespace galewright::scenes
