/*
 * Puts a feature name in front of a service's messages and hands them to the engine log. The level
 * is tested before the line is built, so a refused message costs no string. Trace and Info lines
 * both go out through the log's Info call.
 */
#include "services/FeatureLogger.h"

#include "platform/Log.h"

namespace galewright::services {

namespace {

// Checking the first search is enough: it fails only when nothing but spaces and commas is there.
// For " ,Audio, " first is 2 and last is 6, which keeps 5 characters.
std::string_view Trim(std::string_view text) {
    constexpr std::string_view kTrimmed = " ,";
    const auto first = text.find_first_not_of(kTrimmed);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(kTrimmed);
    return text.substr(first, last - first + 1);
}

// Warning (2) admits Error (1) but not Info (3); None (0) admits no call.
bool Admits(FeatureLoggingLevel level, FeatureLoggingLevel call) {
    return static_cast<int>(level) >= static_cast<int>(call);
}

}  // namespace

FeatureLogger::FeatureLogger(platform::Log& log, std::string_view featureName,
                             FeatureLoggingLevel level)
    : _log(log), _featureName(Trim(featureName)), _loggingLevel(level) {}

std::string FeatureLogger::Line(std::string_view message) const {
    std::string line;
    line.reserve(_featureName.size() + 2 + message.size());
    line.append(_featureName).append(": ").append(message);
    return line;
}

void FeatureLogger::Trace(std::string_view message) {
    if (Admits(_loggingLevel, FeatureLoggingLevel::Trace)) _log.Info(Line(message));
}

void FeatureLogger::Info(std::string_view message) {
    if (Admits(_loggingLevel, FeatureLoggingLevel::Info)) _log.Info(Line(message));
}

void FeatureLogger::Warning(std::string_view message) {
    if (Admits(_loggingLevel, FeatureLoggingLevel::Warning)) _log.Warning(Line(message));
}

void FeatureLogger::Error(std::string_view message) {
    if (Admits(_loggingLevel, FeatureLoggingLevel::Error)) _log.Error(Line(message));
}

}  // namespace galewright::services
