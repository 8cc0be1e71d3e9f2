// The server's guards that need no store: with a certificate it speaks HTTPS
// (and only that), a certificate it cannot use stops it before it listens,
// plain HTTP stays on loopback, and a client that stalls is dropped.
#include <gtest/gtest.h>
#include <httplib.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "platform/Resources.h"
#include "scores/ReplayVerifier.h"
#include "scores/ScoresServer.h"
#include "scores/SqliteScoreStore.h"
#include "scores/VerifierPool.h"
#include "testing/TestSupport.h"

namespace galewright::scores {
namespace {

// The fixture builds what a ScoresServer needs, and each test makes its own server with the
// options it is about. The tests that serve requests follow one order: Bind, Run on a second
// thread, a wait until Running, then the client's part, Stop and join. The two refusal tests end
// at Bind, which must fail with an error that names the cause. The pool answers each replay with a
// default Verdict, so no replay is really judged here.
class ServerGuardsTest : public ::testing::Test {
  protected:
    ServerGuardsTest()
        : store(dir.Path() / "scores.sqlite"),
          pool(1, 1, [](const std::string&) { return Verdict{}; }),
          checker(platform::Resources::Locate(), "0123456789abcdef", dir.Path(), 1.0) {}

    // A self-signed certificate for 127.0.0.1 and its key.
    bool MakeCertificate() {
        // The key is written without a passphrase (-nodes), so it can be loaded with nobody there
        // to type one. When openssl is absent or fails, the exit status is not 0 and the caller's
        // ASSERT ends the test.
        const std::string command =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout " +
            (dir.Path() / "key.pem").string() + " -out " + (dir.Path() / "cert.pem").string() +
            " 2>/dev/null";
        return std::system(command.c_str()) == 0;
    }
    // Takes a file name inside dir, not a path. The key is key.pem whatever the name, so
    // "missing.pem" pairs a real key with a certificate that does not exist.
    ScoresServer::Options Tls(const std::string& certificate) const {
        ScoresServer::Options options;
        options.dataVersion = "0123456789abcdef";
        options.certificate = dir.Path() / certificate;
        options.privateKey = dir.Path() / "key.pem";
        return options;
    }

    // Must stay the first member: store and checker are built from its path, and as members go in
    // reverse order it outlives them.
    galewright::testing::TempDir dir;
    SqliteScoreStore store;
    VerifierPool pool;
    ReplayVerifier checker;
};

TEST_F(ServerGuardsTest, WithACertificateItAnswersOverHttpsOnly) {
    ASSERT_TRUE(MakeCertificate());
    ScoresServer server(store, pool, checker, Tls("cert.pem"));
    // Port 0 lets the system pick a free port, and Bind returns the one it got.
    const auto bound = server.Bind("127.0.0.1", 0);
    ASSERT_TRUE(bound) << bound.Error();
    std::thread running([&] { server.Run(); });
    while (!server.Running()) std::this_thread::yield();

    httplib::SSLClient secure("127.0.0.1", bound.Value());
    // A self-signed certificate has no authority behind it, so with verification on the handshake
    // would fail.
    secure.enable_server_certificate_verification(false);
    const auto health = secure.Get("/v1/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    httplib::Client plain("127.0.0.1", bound.Value());
    plain.set_read_timeout(5, 0);
    const auto refused = plain.Get("/v1/health");
    // Either outcome will do: no answer at all, or an answer other than 200.
    EXPECT_FALSE(refused && refused->status == 200);

    server.Stop();
    running.join();
}

TEST_F(ServerGuardsTest, ACertificateItCannotUseStopsItBeforeItListens) {
    ASSERT_TRUE(MakeCertificate());
    ScoresServer server(store, pool, checker, Tls("missing.pem"));
    // The host is off loopback, which plain HTTP may not use, so the check for the file's name
    // shows that the certificate was the reason for the refusal.
    const auto bound = server.Bind("0.0.0.0", 0);
    ASSERT_FALSE(bound);
    EXPECT_NE(bound.Error().find("missing.pem"), std::string::npos) << bound.Error();
}

TEST_F(ServerGuardsTest, PlainHttpListensOnLoopbackOnly) {
    // Default options name no certificate, which makes this a plain HTTP server.
    ScoresServer server(store, pool, checker, {});
    const auto bound = server.Bind("0.0.0.0", 0);
    ASSERT_FALSE(bound);
    EXPECT_NE(bound.Error().find("loopback"), std::string::npos) << bound.Error();
    EXPECT_TRUE(ScoresServer::IsLoopback("127.0.0.1"));
    EXPECT_TRUE(ScoresServer::IsLoopback("::1"));
    EXPECT_FALSE(ScoresServer::IsLoopback("10.0.0.1"));
    EXPECT_TRUE(ScoresServer::IsLoopback("127.0.0.2"));
    EXPECT_FALSE(ScoresServer::IsLoopback("127.evil.example"));
}

TEST_F(ServerGuardsTest, AClientThatStallsMidRequestIsDropped) {
    ScoresServer::Options options;
    options.limits.readTimeoutSeconds = 1;
    options.limits.keepAliveSeconds = 1;
    ScoresServer server(store, pool, checker, options);
    const auto bound = server.Bind("127.0.0.1", 0);
    ASSERT_TRUE(bound) << bound.Error();
    std::thread running([&] { server.Run(); });
    while (!server.Running()) std::this_thread::yield();

    // A raw socket, because an HTTP client would send the complete request.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(bound.Value()));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to), 0);
    // Promises a body and never sends it.
    const std::string start =
        "POST /v1/players HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n{";
    // One byte of the promised 100 goes out, so the server is left waiting for 99 more.
    ASSERT_EQ(::send(fd, start.data(), start.size(), 0), static_cast<ssize_t>(start.size()));
    // Waits (at most half a minute, so a server that never lets go fails
    // rather than hangs) for the server to close its end.
    const timeval patience{30, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    char buffer[1024];
    ssize_t got = 0;
    // Bytes of an answer are read and thrown away. The loop ends with 0 when the server closes its
    // end, and with -1 on an error or when the timeout runs out.
    while ((got = ::recv(fd, buffer, sizeof buffer, 0)) > 0) {
    }
    EXPECT_EQ(got, 0) << "the stalled connection was not closed";
    ::close(fd);
    server.Stop();
    running.join();
}

}  // namespace
}  // namespace galewright::scores
