#include "scenes/AppServices.h"

#include "core/signals/SignalCatalogue.h"
#include "progression/SavePassword.h"

namespace galewright::scenes {

AppServices::AppServices(Platform platform)
    : _log(platform.log),
      _clock(platform.clock),
      _device(platform.device),
      _resources(std::move(platform.resources)),
      _dataFolder(std::move(platform.dataFolder)),
      _random(platform.random),
      _deterministicWorkers(platform.deterministicWorkers) {
    if (const std::string error = _dataFolder.Ensure(); !error.empty()) {
        _log.Error(error);
    } else if (platform.writeLogFile) {
        _log.OpenFile(_dataFolder.File("galewright.log"));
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
    auto password = progression::SavePassword::Load(_resources);
    if (password.index() == 0) {
        storage.password = std::get<0>(std::move(password));
    } else {
        _log.Error(std::get<1>(password));  // the manager then leaves the file alone
    }
    _playerDataManager = std::make_unique<progression::PlayerDataManager>(
        *_featureLogger, _signals, *_quests, std::move(storage));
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
