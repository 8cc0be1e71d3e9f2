/*
 * Checks how a feature logger turns its name, its level and a message into a line of the log it
 * was given. Each check builds a new log with a capture on it, sends messages through the logger
 * and compares the captured severities and texts, in order, with the expected ones.
 */
#include "services/FeatureLogger.h"

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "testing/TestSupport.h"

namespace galewright::services {
namespace {

using platform::LogSeverity;
using Lines = std::vector<std::pair<LogSeverity, std::string>>;

TEST(FeatureLoggerTest, NameIsTrimmedOfSpacesAndCommasAtBothEnds) {
    platform::Log log;
    testing::LogCapture capture(log);
    // Only the ends are trimmed by the constructor; the colon and space before the message are
    // added when a line is written.
    FeatureLogger logger(log, " SocialManager, ", FeatureLoggingLevel::Warning);
    logger.Warning("sign-in failed");
    EXPECT_EQ(capture.Lines(), (Lines{{LogSeverity::Warning, "SocialManager: sign-in failed"}}));

    logger.SetFeatureName(" Raw, ");  // replaced as given
    logger.Error("x");
    EXPECT_EQ(capture.Lines().back().second, " Raw, : x");
}

TEST(FeatureLoggerTest, LevelDecidesWhatIsWrittenAndWithWhichSeverity) {
    struct Case {
        FeatureLoggingLevel level;
        Lines expected;
    };
    // Each level lets through its own messages and the more severe ones: Warning keeps w and e but
    // drops t and i. Trace lines arrive with severity Info.
    const Case cases[] = {
        {FeatureLoggingLevel::None, {}},
        {FeatureLoggingLevel::Error, {{LogSeverity::Error, "F: e"}}},
        {FeatureLoggingLevel::Warning,
         {{LogSeverity::Warning, "F: w"}, {LogSeverity::Error, "F: e"}}},
        {FeatureLoggingLevel::Info,
         {{LogSeverity::Info, "F: i"},
          {LogSeverity::Warning, "F: w"},
          {LogSeverity::Error, "F: e"}}},
        {FeatureLoggingLevel::Trace,
         {{LogSeverity::Info, "F: t"},
          {LogSeverity::Info, "F: i"},
          {LogSeverity::Warning, "F: w"},
          {LogSeverity::Error, "F: e"}}},
    };
    for (const auto& c : cases) {
        platform::Log log;
        testing::LogCapture capture(log);
        FeatureLogger logger(log, "F", c.level);
        // All four are sent at every level, in the order the expected lists use.
        logger.Trace("t");
        logger.Info("i");
        logger.Warning("w");
        logger.Error("e");
        EXPECT_EQ(capture.Lines(), c.expected) << static_cast<int>(c.level);
    }
}

}  // namespace
}  // namespace galewright::services
