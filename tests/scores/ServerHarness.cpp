/*
 * Runs a real score server on a background thread and gives tests the HTTP calls they need. The
 * constructor builds the verifiers, the pool and the server, binds a port and returns once the
 * server is running. Register yields the token that Submit sends, both through a fresh Client on
 * that port, and Body turns an answer into JSON. The destructor stops the server and joins the
 * thread.
 */
#include "ServerHarness.h"

#include <gtest/gtest.h>

#include "TestReplays.h"
#include "platform/Resources.h"

namespace galewright::scores::testing {

namespace {

// Resolves the running test's own path through Linux's /proc, so the working directory does not
// matter.
std::filesystem::path ServerExecutable() {
    // Every binary of the build lands in one folder.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "galewright-scores";
}

ScoresServer::Options OptionsWith(ServerLimits limits, const std::string& dataVersion) {
    ScoresServer::Options options;
    options.limits = limits;
    options.dataVersion = dataVersion;
    return options;
}

}  // namespace

// Members are initialised in the order the class declares them, and each uses earlier ones: the
// folder, the data version, the verifier, the pool, the checker, then the server. The default
// verify function captures this, so the harness has to stay where it was built.
ServerHarness::ServerHarness(IScoreStore& store, ServerLimits limits, int workers,
                             std::size_t queue, VerifierPool::Verify verify)
    : _dataVersion(TestReplays::DataVersion()),
      _verifier(ServerExecutable(), _dataVersion, _dir.Path() / "scratch", 30.0),
      _pool(
          workers, queue,
          verify ? std::move(verify)
                 : [this](const std::string& replay) { return _verifier.Verify(replay); }),
      _checker(platform::Resources::Locate(), _dataVersion, _dir.Path() / "scratch", 30.0),
      _server(store, _pool, _checker, OptionsWith(limits, _dataVersion)) {
    auto bound = _server.Bind("127.0.0.1", 0);
    EXPECT_TRUE(bound) << (bound ? "" : bound.Error());
    // No thread starts after a failed Bind, so the destructor finds nothing to join and returns at
    // once.
    if (!bound) return;
    _port = bound.Value();
    _thread = std::thread([this] { _server.Run(); });
    // Stop only reaches a server that has begun to listen.
    while (!_server.Running()) std::this_thread::yield();
}

ServerHarness::~ServerHarness() {
    if (!_thread.joinable()) return;
    // Stop comes before join, since the thread ends only when Run returns.
    _server.Stop();
    _thread.join();
}

std::unique_ptr<httplib::Client> ServerHarness::Client() const {
    auto client = std::make_unique<httplib::Client>("127.0.0.1", _port);
    client->set_url_encode(false);
    client->set_read_timeout(60, 0);
    return client;
}

std::string ServerHarness::Register(const std::string& name) {
    const auto result =
        Client()->Post("/v1/players", nlohmann::json{{"name", name}}.dump(), "application/json");
    EXPECT_TRUE(result && result->status == 201) << name << ": " << (result ? result->body : "");
    const nlohmann::json body = Body(result);
    // An answer that is missing or is not a JSON object gives an empty token, as value() throws on
    // other types.
    return body.is_object() ? body.value("token", std::string()) : std::string();
}

httplib::Result ServerHarness::Submit(const std::string& token, const std::string& key,
                                      const std::string& replay) {
    const httplib::Headers headers = {{"Authorization", "Bearer " + token},
                                      {"Idempotency-Key", key}};
    return Client()->Post("/v1/scores", headers, replay, "application/octet-stream");
}

std::string ServerHarness::Encoded(std::string_view text) {
    static constexpr std::string_view kHex = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // A plain char may be negative, which isalnum does not accept and which would spoil the
        // shift below.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(c);
        } else {
            out += '%';
            // High half first: '/' is 0x2F and becomes "%2F".
            out.push_back(kHex[byte >> 4U]);
            out.push_back(kHex[byte & 15U]);
        }
    }
    return out;
}

nlohmann::json ServerHarness::Body(const httplib::Result& result) {
    if (!result) return nullptr;
    // With exceptions off, text that is not JSON gives a discarded value instead of a throw.
    return nlohmann::json::parse(result->body, nullptr, false);
}

}  // namespace galewright::scores::testing
