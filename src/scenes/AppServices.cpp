#include "scenes/AppServices.h"

#include "core/signals/SignalCatalogue.h"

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
    // After the progress it aggregates; both scenes read it.
    _skillProgress =
        std::make_unique<progression::FixedSkillProgress>(std::move(platform.purchasedSkills));
    _skillsManager = std::make_unique<progression::SkillsManager>(
        *_featureLogger, _signals, *_skillProgress, progression::SkillCatalogue::Load(_resources));
}

}  // namespace galewright::scenes
