#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace galewright::services {

// How much a feature logger writes: each level admits itself and the ones
// before it.
enum class FeatureLoggingLevel : std::int32_t {
    None = 0,
    Error = 1,
    Warning = 2,
    Info = 3,
    Trace = 4
};

// A logger for one service: lines start with the feature's name and are
// filtered by the logger's level.
class IFeatureLogger {
  public:
    virtual ~IFeatureLogger() = default;
    // Detailed tracing, written at level Trace.
    virtual void Trace(std::string_view message) = 0;
    // Information, written from level Info.
    virtual void Info(std::string_view message) = 0;
    // Something went wrong but the service goes on; written from level Warning.
    virtual void Warning(std::string_view message) = 0;
    // A failure; written from level Error.
    virtual void Error(std::string_view message) = 0;
    // Replaces the name that starts every line.
    virtual void SetFeatureName(std::string name) = 0;
};

}  // namespace galewright::services
