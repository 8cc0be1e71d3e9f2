#include "scenes/AppServices.h"

#include <system_error>

#include "core/signals/SignalCatalogue.h"
#include "platform/ui/UiRoot.h"
#include "progression/SavePassword.h"

namespace galewright::scenes {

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

AppServices::AppServices(Platform platform)
    : _log(platform.log),
      _clock(platform.clock),
      _device(platform.device),
      _resources(std::move(platform.resources)),
      _dataFolder(std::move(platform.dataFolder)),
      _random(platform.random),
      _deterministicWorkers(platform.deterministicWorkers),
      _screens(platform.screens) {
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

    signals::DeclareAllSignals(_signals);
    _featureLogger = std::make_unique<services::FeatureLogger>(
        _log, "Galewright", services::FeatureLoggingLevel::Warning);
    _quests = std::make_unique<progression::QuestLibrary>(_resources);
    progression::PlayerDataManager::Storage storage;
    storage.file = platform.progressFile.empty()
                       ? _dataFolder.File(progression::PlayerDataManager::kSaveFileName)
                       : platform.progressFile;
    const platform::DataFolder saveFolder(
        storage.file.has_parent_path() ? storage.file.parent_path() : std::filesystem::path("."));
    std::error_code ec;
    if (!std::filesystem::equivalent(saveFolder.Root(), _dataFolder.Root(), ec) &&
        std::filesystem::is_directory(saveFolder.Root(), ec)) {
        _saveFolderLock = LockFolder(saveFolder);
    }
    storage.readOnly = _anotherGameRunning;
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
    const progression::ISkillProgress* skillProgress = _playerDataManager.get();
    if (platform.purchasedSkills) {
        _skillProgress =
            std::make_unique<progression::FixedSkillProgress>(std::move(*platform.purchasedSkills));
        skillProgress = _skillProgress.get();
    }
    // After the progress it aggregates; both scenes read it.
    _skillsManager = std::make_unique<progression::SkillsManager>(
        *_featureLogger, _signals, *skillProgress, progression::SkillCatalogue::Load(_resources));
}

}  // namespace galewright::scenes
