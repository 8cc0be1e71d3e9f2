/*
 * Builds the services both scenes share, steps their waits, and switches the skills in force when
 * a game is brought back. The order of construction matters: the folder locks come before the save
 * manager, because _anotherGameRunning decides whether it may write, and the skills manager comes
 * after the source it aggregates. That source only forwards to its target, so launch, TakeResume
 * and EndResume change the skills by repointing it. The device services come last and reach the
 * player through Notify. Several callbacks hold this, so the object must stay where it was built.
 */
#include "scenes/AppServices.h"

#include <functional>
#include <system_error>

#include "core/SceneLoadMessage.h"
#include "core/signals/SignalCatalogue.h"
#include "platform/Concurrency.h"
#include "platform/LocalGamesService.h"
#if GALEWRIGHT_ONLINE_SCORES
#include "platform/OnlineGamesService.h"
#endif
#include "platform/ui/PrefabLoader.h"
#include "platform/ui/UiRoot.h"
#include "progression/SavePassword.h"
#include "replay/DataVersion.h"
#include "ui/NumberFormat.h"
#include "ui/social/LeaderboardUI.h"
#include "ui/social/PlayerNameDialog.h"

namespace galewright::scenes {

// Called for the data folder and, when it differs, the save file's folder. The flag is set here
// and never cleared, so one folder held elsewhere is enough to make the run read-only. The caller
// has to keep the returned lock.
platform::DataFolder::Lock AppServices::LockFolder(const platform::DataFolder& folder) {
    platform::DataFolder::Lock lock = folder.TryLock();
    using State = platform::DataFolder::Lock::State;
    if (lock.GetState() == State::HeldElsewhere) {
        _anotherGameRunning = true;
        _log.Warning(lock.Problem() + "; this game saves no progress");
    } else if (lock.GetState() == State::Unavailable) {
        // A folder that cannot be locked (a file system without locks) is
        // still used; nothing guards it against a second game then.
        _log.Warning(lock.Problem());
    }
    return lock;
}

// The initialisers move the resources, the data folder and the record file out of platform, so the
// body must use the members for these. What is still read from platform below has not been moved.
AppServices::AppServices(Platform platform)
    : _log(platform.log),
      _clock(platform.clock),
      _device(platform.device),
      _resources(std::move(platform.resources)),
      _dataFolder(std::move(platform.dataFolder)),
      _random(platform.random),
      _deterministicWorkers(platform.deterministicWorkers),
      _screens(platform.screens),
      _recordGames(platform.recordGames),
      _recordFile(std::move(platform.recordFile)),
      _replay(platform.replay) {
    // The task gets _resources by reference, not a copy. That member is declared before the
    // future, so it is destroyed after it. A run that plays a recording starts no task.
    if (_recordGames && _replay == nullptr) {
        // Hashing the data files takes a frame or more; the first recorded
        // game needs it only when it starts.
        _pendingDataVersion =
            std::async(platform::kOwnThread, replay::DataVersion::Of, std::cref(_resources));
    }
    // A folder that cannot be made does not stop the launch, but then there is no log file and no
    // lock on it.
    if (const auto made = _dataFolder.Ensure(); !made) {
        _log.Error(made.Error());
    } else {
        if (platform.writeLogFile) {
            if (auto opened = _log.OpenFile(_dataFolder.File("galewright.log")); !opened) {
                _log.Error(opened.Error());
            }
        }
        _dataLock = LockFolder(_dataFolder);
    }
    _preferences =
        std::make_unique<platform::Preferences>(_dataFolder.File("preferences.json"), _log);
    _display = std::make_unique<ui::settings::DisplaySettings>(*_preferences);

    signals::DeclareAllSignals(_signals);
    _featureLogger = std::make_unique<services::FeatureLogger>(
        _log, "Galewright", services::FeatureLoggingLevel::Warning);
    _quests = std::make_unique<progression::QuestLibrary>(_resources);
    progression::PlayerDataManager::Storage storage;
    storage.file = platform.progressFile.empty()
                       ? _dataFolder.File(progression::PlayerDataManager::kSaveFileName)
                       : platform.progressFile;
    // A bare file name has no parent path; its folder is the current one.
    const platform::DataFolder saveFolder(
        storage.file.has_parent_path() ? storage.file.parent_path() : std::filesystem::path("."));
    std::error_code ec;
    // equivalent compares the folders themselves, so two spellings of one path count as the same.
    // On an error it returns false, and is_directory then turns away a folder that does not exist.
    if (!std::filesystem::equivalent(saveFolder.Root(), _dataFolder.Root(), ec) &&
        std::filesystem::is_directory(saveFolder.Root(), ec)) {
        _saveFolderLock = LockFolder(saveFolder);
    }
    // Read only after both lock attempts, since either of them can set the flag.
    storage.readOnly = _anotherGameRunning;
    // Watching a recording earns nothing: its quest completed is not the player's.
    storage.watching = _replay != nullptr;
    // The save key's derivation would hold up the launch: the file is read
    // beside the window's opening and the game's loading.
    storage.readInBackground = true;
    auto password = progression::SavePassword::Load(_resources);
    if (password) {
        storage.password = std::move(password).Value();
    } else {
        _log.Error(password.Error());  // the manager then leaves the file alone
    }
    _playerDataManager = std::make_unique<progression::PlayerDataManager>(
        *_featureLogger, _signals, *_quests, std::move(storage));
    if (_screens) {
        // A damaged save file and the like are told in a dialog; the notices
        // of the start-up arrive at once.
        _dialogs = std::make_unique<ui::notification::NotificationDialogFactory>(
            _screens->prefabs, _screens->root.Dialogs(), _log);
        _playerDataManager->SetNoticeHandler([this](const progression::SaveNotice& notice) {
            (void)_dialogs->Show(notice.title, notice.message);
        });
    }
    // Must be set before the skills manager is built: the source forwards to its target without
    // checking for null.
    _skillSource.target = _playerDataManager.get();
    // Replaces only what the aggregate reads; the save manager made above stays in use for the
    // saved progress.
    if (platform.purchasedSkills) {
        _skillProgress =
            std::make_unique<progression::FixedSkillProgress>(std::move(*platform.purchasedSkills));
        _skillSource.target = _skillProgress.get();
    }
    // After the progress it aggregates; both scenes read it.
    _skillsManager = std::make_unique<progression::SkillsManager>(
        *_featureLogger, _signals, _skillSource, progression::SkillCatalogue::Load(_resources));
    // Needs the save manager, whose quest event the review manager takes, and the dialogs that
    // Notify shows.
    MakeDeviceServices(platform.gamesService);
}

AppServices::~AppServices() {
    // The screens let go of their widgets before the services they show.
    _nameDialog.reset();
    _leaderboard.reset();
}

void AppServices::Notify(std::string_view title, std::string_view message) {
    if (_dialogs) {
        (void)_dialogs->Show(title, message);
    } else {
        _log.Warning(std::string(title) + ": " + std::string(message));
    }
}

void AppServices::MakeDeviceServices(bool gamesService) {
    // Without a games service _games keeps pointing at _noGames, so the social manager below is
    // built the same way in both cases.
    if (gamesService) {
        // Made in either build: the online client, where there is one, is laid over this service
        // and takes a reference to it.
        _localGames = std::make_unique<platform::LocalGamesService>(
            _dataFolder, *_preferences, _log,
            [this](const std::string& title, const std::string& message) {
                Notify(title, message);
            });
#if GALEWRIGHT_ONLINE_SCORES
        platform::OnlineGamesService::Options online;
        // The registrations are kept encrypted like the save, with its password.
        if (auto password = progression::SavePassword::Load(_resources)) {
            online.secretsPassword = std::move(password).Value();
        }
        // The retries' jitter needs no repeatable stream: the run's own is
        // left to the game.
        online.seed = platform::Random::FromEntropy().NextUInt();
        _onlineGames = std::make_unique<platform::OnlineGamesService>(
            *_localGames, _dataFolder, *_preferences, _log, _routines,
            [this](const std::string& title, const std::string& message) {
                Notify(title, message);
            },
            std::move(online));
        // _recordingSource is looked up at each call, so a scene can set or clear it later. The
        // test is needed because calling an empty std::function throws.
        _onlineGames->SetReplaySource([this]() -> std::optional<std::filesystem::path> {
            if (!_recordingSource) return std::nullopt;
            return _recordingSource();
        });
        _games = _onlineGames.get();
#else
        _games = _localGames.get();
#endif
    }
    _socialLogger = std::make_unique<services::FeatureLogger>(
        _log, "SocialManager", services::FeatureLoggingLevel::Warning);
    // Read once and used for both the social manager and the leaderboard screen, so that the two
    // agree on the boards.
    const services::SocialManager::LeaderboardIds boards =
        services::SocialManager::ReadLeaderboardIds(*_preferences);
    _social = std::make_unique<services::SocialManager>(
        *_socialLogger, _signals,
        [this](std::string_view severity, std::string_view message) { Notify(severity, message); },
        *_games, _routines, boards);

    _reviewLogger = std::make_unique<services::FeatureLogger>(_log, "StoreReview",
                                                              services::FeatureLoggingLevel::Trace);
    _reviewStore = std::make_unique<services::LocalReviewStore>(*_preferences);
    _reviews = std::make_unique<services::StoreGameReviews>(*_reviewLogger, *_reviewStore);
    _reviewManager = std::make_unique<services::GameReviewManager>(
        *_featureLogger, *_reviews, _playerDataManager->QuestCompletedEvent());

    // Past this point both the screens and the games service exist, which LeaderboardReader and
    // the callbacks below rely on. When either is missing, _leaderboard stays null.
    if (_screens == nullptr || _localGames == nullptr) return;
    _localGames->SetNamePrompt(
        [this](std::function<void(const std::string&)> named) { AskPlayerName(std::move(named)); });
    _leaderboard = std::make_unique<ui::social::LeaderboardUI>(
        _screens->prefabs.Instantiate(ui::social::LeaderboardUI::kPrefab, _screens->root.Dialogs()),
        _screens->prefabs, LeaderboardReader(),
        std::vector<ui::social::LeaderboardUI::Board>{{"Realistic", boards.realistic},
                                                      {"Global Warming", boards.globalWarming}},
        ui::NumberFormat::FromEnvironment());
    // The last posted board is asked for at each opening, not when the callback is set.
    _localGames->SetLeaderboardScreen(
        [this] { _leaderboard->Open(_localGames->LastPostedLeaderboard()); });
    // The screen belongs to no scene: it closes when the scene changes.
    _hideOnSceneChange = _messages.Receive<core::SceneLoadMessage>(
        [this](const core::SceneLoadMessage&) { _leaderboard->Hide(); });
}

void AppServices::AskPlayerName(std::function<void(const std::string&)> named) {
    // Without screens the callback runs before this method returns; otherwise the dialog takes it
    // over.
    if (_screens == nullptr) {
        named(std::string(platform::LocalGamesService::kDefaultPlayerName));
        return;
    }
    _nameDialog = std::make_unique<ui::social::PlayerNameDialog>(
        _screens->prefabs.Instantiate(ui::social::PlayerNameDialog::kPrefab,
                                      _screens->root.Dialogs()),
        _screens->root, std::move(named));
}

bool AppServices::ServiceScreenOpen() const {
    // A closed dialog stays in _nameDialog until the next prompt replaces it, so Closed is asked
    // before IsShown.
    return (_nameDialog && !_nameDialog->Closed() && _nameDialog->IsShown()) ||
           (_leaderboard && _leaderboard->IsShown());
}

// Call it only when the run has a games service: it dereferences a pointer that is otherwise null,
// while PlayerProfile hands that null to its caller.
platform::ILeaderboardReader& AppServices::LeaderboardReader() const {
#if GALEWRIGHT_ONLINE_SCORES
    return *_onlineGames;
#else
    return *_localGames;
#endif
}

platform::IPlayerProfile* AppServices::PlayerProfile() const {
#if GALEWRIGHT_ONLINE_SCORES
    return _onlineGames.get();
#else
    return _localGames.get();
#endif
}

platform::IScoreServerSetting* AppServices::ScoreServerSetting() const {
#if GALEWRIGHT_ONLINE_SCORES
    return _onlineGames.get();
#else
    // Without the online client there is no score server to choose.
    return nullptr;
#endif
}

void AppServices::Frame() {
    _routines.Tick(_clock.DeltaTime());
}

replay::ResumeSearch AppServices::FindResumableGame() {
    replay::ResumeSearch found;
    try {
        // DataVersion runs before the folder is searched, so this can wait for the hash even when
        // there is nothing to continue. If it throws a ResourceError, that becomes the problem
        // text.
        found = replay::FindResumableGame(_dataFolder.File("replays"), DataVersion());
    } catch (const platform::ResourceError& e) {
        found.problem = e.what();
    }
    if (!found.problem.empty()) _log.Info("no game to continue: " + found.problem);
    return found;
}

std::unique_ptr<replay::ResumableGame> AppServices::TakeResume() {
    if (!_resume) return nullptr;
    // The scene must fork its streams after this call, or they would not be the ones the recorded
    // game drew.
    _random = platform::Random::Restore(_resume->replay.header.random);
    _resumeSkills =
        std::make_unique<progression::FixedSkillProgress>(_resume->replay.header.skills);
    // Follows the assignment directly, because that destroys the skills of an earlier resume, to
    // which the target may still point.
    _skillSource.target = _resumeSkills.get();
    // Repointing the source does not change an aggregate already made, so it is made anew.
    _skillsManager->GenerateSkillAggregate();
    // Moving out empties _resume: a second call returns null, and PendingResume reports nothing.
    return std::move(_resume);
}

void AppServices::EndResume() {
    // Does nothing when no game is being brought back, so an extra call is harmless.
    if (!_resumeSkills) return;
    // Fixed skills given at launch take precedence over the saved ones, as in the constructor. The
    // cast gives both branches of the conditional one type.
    _skillSource.target =
        _skillProgress ? static_cast<const progression::ISkillProgress*>(_skillProgress.get())
                       : _playerDataManager.get();
    _skillsManager->GenerateSkillAggregate();
    // Released last, once neither the source nor the new aggregate reads from it.
    _resumeSkills.reset();
}

const std::string& AppServices::DataVersion() {
    // An empty string means not worked out yet. The future gives its result once: get leaves it
    // invalid even when it throws, so a later try hashes on the calling thread.
    if (_dataVersion.empty()) {
        // A failed hash is tried again at the next call, as without the thread.
        _dataVersion = _pendingDataVersion.valid() ? _pendingDataVersion.get()
                                                   : replay::DataVersion::Of(_resources);
    }
    return _dataVersion;
}

}  // namespace galewright::scenes
