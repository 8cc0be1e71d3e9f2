// The scenes' start-up: the sign-in first, then the duplicate event systems
// removed, and what a failed or a timed-out sign-in leaves undone.
#include "services/InitGameServices.h"

#include <gtest/gtest.h>

#include <cmath>

#include <optional>

#include "core/signals/SignalCatalogue.h"
#include "platform/IGamesService.h"
#include "platform/Log.h"
#include "platform/Routines.h"
#include "platform/SignalBus.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Widget.h"
#include "services/FeatureLogger.h"
#include "services/SocialManager.h"
#include "testing/TestSupport.h"

namespace galewright::services {
namespace {

using platform::ui::EventSystem;
using platform::ui::Widget;

// A service that is active at once and signs in as told.
struct InstantGamesService final : platform::IGamesService {
    void Activate() override {}
    [[nodiscard]] bool IsActive() const override { return active; }
    void SignIn(Completion done) override {
        signedIn = works;
        done(works);
    }
    [[nodiscard]] bool IsAuthenticated() const override { return signedIn; }
    [[nodiscard]] std::string UserId() const override { return "1"; }
    void PostScore(std::string_view, std::int64_t, Completion done) override { done(false); }
    void ShowLeaderboards() override {}
    [[nodiscard]] std::string ServiceName() const override { return "the boards"; }
    bool active = true;
    bool works = true;
    bool signedIn = false;
};

class InitGameServicesTest : public ::testing::Test {
  protected:
    InitGameServicesTest() {
        signals::DeclareAllSignals(bus);
        log.SetEchoToStderr(false);
        social.emplace(
            logger, bus, [](std::string_view, std::string_view) {}, service, frames,
            SocialManager::LeaderboardIds{"a", "b"});
        auto& tagged = scene.Emplace<EventSystem>();
        tagged.SetName("EventSystem");
        tagged.SetTag(InitGameServices::kEventSystemTag);
        scene.Emplace<Widget>().Emplace<EventSystem>().SetName("TutorialUI EventSystem");
    }
    [[nodiscard]] std::vector<std::string> Systems() const {
        std::vector<std::string> names;
        for (auto* system : scene.FindAllOfType<EventSystem>()) {
            if (!system->Destroyed()) names.push_back(system->Name());
        }
        return names;
    }
    void RunFor(double seconds) {
        for (long i = 0; i < std::lround(seconds * 30.0); ++i) frames.Tick(1.0f / 30.0f);
    }

    platform::Log log;
    testing::LogCapture capture{log};
    FeatureLogger logger{log, "Galewright", FeatureLoggingLevel::Warning};
    platform::SignalBus bus;
    platform::RoutineRunner frames;
    InstantGamesService service;
    std::optional<SocialManager> social;
    Widget scene;
};

TEST_F(InitGameServicesTest, AfterTheSignInOnlyTheTaggedEventSystemRemains) {
    InitGameServices start;
    start.Init(logger, *social);
    start.Start(scene);
    EXPECT_EQ(Systems().size(), 2u);  // the sign-in comes first
    RunFor(0.1);
    EXPECT_TRUE(start.Finished());
    EXPECT_EQ(Systems(), std::vector<std::string>{"EventSystem"});
    EXPECT_EQ(capture.Lines(),
              (std::vector<std::pair<platform::LogSeverity, std::string>>{
                  {platform::LogSeverity::Warning,
                   "Galewright: [EventSystemFix] deleted duplicate EventSystem TutorialUI "
                   "EventSystem"}}));
}

TEST_F(InitGameServicesTest, WithTheSignInTriedEarlierTheFixRunsAtOnce) {
    {
        InitGameServices first;
        first.Init(logger, *social);
        first.Start(scene);
        RunFor(0.1);
    }
    scene.Emplace<EventSystem>().SetName("Another");
    InitGameServices second;
    second.Init(logger, *social);
    second.Start(scene);
    EXPECT_TRUE(second.Finished());
    EXPECT_EQ(Systems(), std::vector<std::string>{"EventSystem"});
}

TEST_F(InitGameServicesTest, ATimedOutServiceIsLoggedAndTheFixSkipped) {
    service.active = false;
    InitGameServices start;
    start.Init(logger, *social);
    start.Start(scene);
    RunFor(31.0);
    EXPECT_FALSE(start.Finished());
    EXPECT_EQ(Systems().size(), 2u);
    EXPECT_TRUE(capture.Contains("the boards did not become active within 30 seconds"));
}

TEST_F(InitGameServicesTest, AFailedSignInLeavesTheFixUndoneAndASceneGoneInTheMeantimeIsSafe) {
    service.works = false;
    {
        InitGameServices start;
        start.Init(logger, *social);
        start.Start(scene);
        RunFor(1.0);
        EXPECT_FALSE(start.Finished());
        EXPECT_EQ(Systems().size(), 2u);
    }
    RunFor(1.0);  // the wait goes on past the component without touching it
    InitGameServices later;
    later.Init(logger, *social);
    later.Start(scene);
    EXPECT_TRUE(later.Finished());
    EXPECT_EQ(Systems(), std::vector<std::string>{"EventSystem"});
}

}  // namespace
}  // namespace galewright::services
