// The scenes' start-up: the sign-in first, then the duplicate event systems
// removed, and what a failed or a timed-out sign-in leaves undone.
#include "services/InitGameServices.h"

#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <optional>

#include "core/signals/SignalCatalogue.h"
#include "platform/IGamesService.h"
#include "platform/Log.h"
#include "platform/Routines.h"
#include "platform/SignalBus.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Widget.h"
#include "services/FeatureLogger.h"
#include "services/ScriptedGamesService.h"
#include "services/SocialManager.h"
#include "testing/TestSupport.h"

namespace galewright::services {
namespace {

using platform::ui::EventSystem;
using platform::ui::Widget;

// The social manager sits in an optional because it can be built only in the constructor body,
// once the signals are declared. Members are destroyed in reverse order, so the scene and the
// manager go before the service, the frames and the bus that the manager was given.
class InitGameServicesTest : public ::testing::Test {
  protected:
    InitGameServicesTest() {
        signals::DeclareAllSignals(bus);
        log.SetEchoToStderr(false);
        // An active service lets the sign-in go ahead within the first few frames. The time-out
        // test switches this off before it starts a component.
        service.active = true;
        social.emplace(
            logger, bus, [](std::string_view, std::string_view) {}, service, frames,
            SocialManager::LeaderboardIds{"a", "b"});
        auto& tagged = scene.Emplace<EventSystem>();
        tagged.SetName("EventSystem");
        tagged.SetTag(InitGameServices::kEventSystemTag);
        // The duplicate carries no tag and sits one level down, under a plain widget, so the fix
        // has to search the whole tree and not just the scene's direct children.
        scene.Emplace<Widget>().Emplace<EventSystem>().SetName("TutorialUI EventSystem");
    }
    [[nodiscard]] std::vector<std::string> Systems() const {
        std::vector<std::string> names;
        for (auto* system : scene.FindAllOfType<EventSystem>()) {
            // A system counts as gone once it is marked destroyed, whether or not the tree still
            // holds it.
            if (!system->Destroyed()) names.push_back(system->Name());
        }
        return names;
    }
    // A scene's start-up component, started over the scene.
    std::unique_ptr<InitGameServices> Started() {
        auto start = std::make_unique<InitGameServices>();
        // Init must come before Start, which needs the manager for the sign-in and the logger for
        // its warnings.
        start->Init(logger, *social);
        start->Start(scene);
        return start;
    }
    void RunFor(double seconds) {
        // Rounding gives a whole number of frames: 0.1 seconds is 3 ticks and 31 seconds is 930.
        for (long i = 0; i < std::lround(seconds * 30.0); ++i) frames.Tick(1.0f / 30.0f);
    }

    platform::Log log;
    testing::LogCapture capture{log};
    FeatureLogger logger{log, "Galewright", FeatureLoggingLevel::Warning};
    platform::SignalBus bus;
    platform::RoutineRunner frames;
    ScriptedGamesService service;
    std::optional<SocialManager> social;
    Widget scene;
};

TEST_F(InitGameServicesTest, AfterTheSignInOnlyTheTaggedEventSystemRemains) {
    const auto start = Started();
    EXPECT_EQ(Systems().size(), 2u);  // the sign-in comes first
    RunFor(0.1);
    EXPECT_TRUE(start->Finished());
    EXPECT_EQ(Systems(), std::vector<std::string>{"EventSystem"});
    // Comparing the whole list also shows that nothing else was logged.
    EXPECT_EQ(capture.Lines(),
              (std::vector<std::pair<platform::LogSeverity, std::string>>{
                  {platform::LogSeverity::Warning,
                   "Galewright: [EventSystemFix] deleted duplicate EventSystem TutorialUI "
                   "EventSystem"}}));
}

TEST_F(InitGameServicesTest, WithTheSignInTriedEarlierTheFixRunsAtOnce) {
    {
        // The first component is gone at the end of this block, but the manager outlives it and
        // remembers that the sign-in was tried.
        const auto first = Started();
        RunFor(0.1);
    }
    // A fresh duplicate gives the second start something to remove. No frame runs after that
    // start, so the fix must have happened inside Start itself.
    scene.Emplace<EventSystem>().SetName("Another");
    const auto second = Started();
    EXPECT_TRUE(second->Finished());
    EXPECT_EQ(Systems(), std::vector<std::string>{"EventSystem"});
}

TEST_F(InitGameServicesTest, ATimedOutServiceIsLoggedAndTheFixSkipped) {
    service.active = false;
    const auto start = Started();
    // One second past the 30-second limit, so rounding in the summed frame times cannot matter.
    RunFor(31.0);
    EXPECT_FALSE(start->Finished());
    EXPECT_EQ(Systems().size(), 2u);
    EXPECT_TRUE(capture.Contains("the test boards did not become active within 30 seconds"));
}

TEST_F(InitGameServicesTest, AFailedSignInLeavesTheFixUndoneAndASceneGoneInTheMeantimeIsSafe) {
    service.signInWorks = false;
    {
        const auto start = Started();
        RunFor(1.0);
        EXPECT_FALSE(start->Finished());
        EXPECT_EQ(Systems().size(), 2u);
    }
    RunFor(1.0);  // the wait goes on past the component without touching it
    const auto later = Started();
    // The sign-in still fails here, yet it counts as tried, so the later start goes straight on to
    // the fix.
    EXPECT_TRUE(later->Finished());
    EXPECT_EQ(Systems(), std::vector<std::string>{"EventSystem"});
}

}  // namespace
}  // namespace galewright::services
