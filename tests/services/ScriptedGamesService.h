#pragma once

// A games service for the services' tests, driven by the test: whether it is
// active, whether sign-in and posting work, and what was asked of it.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/IGamesService.h"

namespace galewright::services {

// A games service that becomes active, signs in and keeps scores as told.
class ScriptedGamesService final : public platform::IGamesService {
  public:
    void Activate() override { ++activations; }
    [[nodiscard]] bool IsActive() const override { return active; }
    void SignIn(Completion done) override {
        ++signIns;
        authenticated = signInWorks;
        done(signInWorks);
    }
    [[nodiscard]] bool IsAuthenticated() const override { return authenticated; }
    [[nodiscard]] std::string UserId() const override { return "7"; }
    void PostScore(std::string_view leaderboardId, std::int64_t score, Completion done) override {
        if (postWorks) posted.emplace_back(leaderboardId, score);
        done(postWorks);
    }
    void ShowLeaderboards() override { ++screensOpened; }
    [[nodiscard]] std::string ServiceName() const override { return "the test boards"; }

    bool active = false;
    bool signInWorks = true;
    bool authenticated = false;
    bool postWorks = true;
    int activations = 0;
    int signIns = 0;
    int screensOpened = 0;
    std::vector<std::pair<std::string, std::int64_t>> posted;
};

}  // namespace galewright::services
