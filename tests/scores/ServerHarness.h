#pragma once

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "scores/IScoreStore.h"
#include "scores/ReplayVerifier.h"
#include "scores/ScoresServer.h"
#include "scores/VerifierPool.h"
#include "scores/VerifierProcess.h"
#include "testing/TestSupport.h"

namespace galewright::scores::testing {

// A score server on 127.0.0.1 (a free port) over the given store, verifying
// in processes of the built galewright-scores, as a deployment does.
class ServerHarness {
  public:
    // `verify` stands in for the verifier processes when given.
    explicit ServerHarness(IScoreStore& store, ServerLimits limits = {}, int workers = 2,
                           std::size_t queue = 8, VerifierPool::Verify verify = {});
    ~ServerHarness();
    ServerHarness(const ServerHarness&) = delete;
    ServerHarness& operator=(const ServerHarness&) = delete;

    // A client of the server (URLs sent as given: encode them yourself).
    [[nodiscard]] std::unique_ptr<httplib::Client> Client() const;
    [[nodiscard]] const std::string& DataVersion() const { return _dataVersion; }
    [[nodiscard]] const VerifierPool& Pool() const { return _pool; }

    // Registers a player; its token.
    std::string Register(const std::string& name);
    // Posts a replay with a token and an idempotency key.
    httplib::Result Submit(const std::string& token, const std::string& key,
                           const std::string& replay);

    // A URL path segment with everything but unreserved characters encoded.
    static std::string Encoded(std::string_view text);
    // The JSON body of an answer (null when there is none).
    static nlohmann::json Body(const httplib::Result& result);

  private:
    galewright::testing::TempDir _dir;
    std::string _dataVersion;
    VerifierProcess _verifier;
    VerifierPool _pool;
    ReplayVerifier _checker;
    ScoresServer _server;
    int _port = 0;
    std::thread _thread;
};

}  // namespace galewright::scores::testing
