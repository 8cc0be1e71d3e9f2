#pragma once

#include <string>
#include <string_view>

#include "services/IFeatureLogger.h"

namespace galewright::platform {
class Log;
}

namespace galewright::services {

// The tagged logger every service receives: writes "name: message" to the
// engine log when its level admits the call.
class FeatureLogger final : public IFeatureLogger {
  public:
    // The name is trimmed of spaces and commas at both ends.
    FeatureLogger(platform::Log& log, std::string_view featureName, FeatureLoggingLevel level);

    void Trace(std::string_view message) override;
    void Info(std::string_view message) override;
    void Warning(std::string_view message) override;
    void Error(std::string_view message) override;
    // Taken as given, without trimming.
    void SetFeatureName(std::string name) override { _featureName = std::move(name); }

    // The name that starts every line.
    [[nodiscard]] const std::string& FeatureName() const { return _featureName; }
    // The highest level written.
    [[nodiscard]] FeatureLoggingLevel Level() const { return _loggingLevel; }

  private:
    [[nodiscard]] std::string Line(std::string_view message) const;

    platform::Log& _log;
    std::string _featureName;
    FeatureLoggingLevel _loggingLevel;
};

}  // namespace galewright::services
