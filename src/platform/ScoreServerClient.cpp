/*
 * Turns typed server addresses into checked ones and speaks the score server's HTTP and JSON
 * protocol. ScoreServerAddress::Parse validates the text, and Origin gives the one spelling used
 * for connecting and for comparing servers. Each request method builds a path, headers and body,
 * then hands httplib's result to Sort, which reduces it to taken, try later or refused, so callers
 * need not look at transport errors. Entry and Entries then read board rows out of a reply's body,
 * dropping what does not fit instead of throwing.
 */
#include "platform/ScoreServerClient.h"

#include <httplib.h>

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

namespace galewright::platform {

namespace {

constexpr std::string_view kContentType = "application/json";

// Judges the text alone and looks nothing up; Parse relies on it to decide where plain http is
// allowed. A name that merely begins with 127. must not pass, so every part has to be a number and
// there must be exactly four: "127.1" has two and is refused.
bool IsLoopback(std::string_view host) {
    if (host == "localhost" || host == "::1") return true;
    // 127.0.0.0/8, written as four numbers.
    if (!host.starts_with("127.")) return false;
    int parts = 0;
    std::size_t start = 0;
    // The <= matters for a trailing dot: start then equals the size, one more, empty part is read,
    // and the host is refused.
    while (start <= host.size()) {
        const std::size_t end = std::min(host.find('.', start), host.size());
        const std::string_view part = host.substr(start, end - start);
        int value = -1;
        const auto* first = part.data();
        const auto* last = part.data() + part.size();
        if (part.empty() || part.size() > 3 || std::from_chars(first, last, value).ptr != last ||
            value > 255) {
            return false;
        }
        ++parts;
        start = end + 1;
    }
    return parts == 4;
}

// Leaves out '/', '@', '?' and '#', so an address with a path, a user name or a query fails in
// Parse instead of becoming part of the host.
bool IsHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.';
}

// Reads only the form in seconds: "120" gives 120000. The header's other form, a date, does not
// parse as a number and counts as no header.
std::optional<std::int64_t> RetryAfterMs(const httplib::Response& response) {
    if (!response.has_header("Retry-After")) return std::nullopt;
    const std::string value = response.get_header_value("Retry-After");
    std::int64_t seconds = 0;
    const auto* last = value.data() + value.size();
    if (value.empty() || std::from_chars(value.data(), last, seconds).ptr != last || seconds < 0) {
        return std::nullopt;
    }
    // Capped at one day before the multiplication, so the product cannot overflow: a week, 604800
    // seconds, becomes 86400000 ms.
    return std::min<std::int64_t>(seconds, 24LL * 3600) * 1000;
}

ScoreServerReply Sort(const httplib::Result& result) {
    ScoreServerReply reply;
    // No response at all, be it a failed connection, a time-out or a Stop, says nothing about the
    // post itself, so it is worth another try.
    if (!result) {
        reply.kind = ScoreServerReply::Kind::TryLater;
        reply.message =
            "the score server cannot be reached (" + httplib::to_string(result.error()) + ")";
        return reply;
    }
    const httplib::Response& response = result.value();
    reply.status = response.status;
    // The false turns off parse exceptions, since an answer may hold anything, such as a proxy's
    // HTML page. Unreadable text becomes null while the status still decides the kind, so an Ok
    // reply can have a null body and callers must check its shape.
    reply.body = nlohmann::json::parse(response.body, nullptr, false);
    if (reply.body.is_discarded()) reply.body = nullptr;
    if (reply.status >= 200 && reply.status < 300) {
        reply.kind = ScoreServerReply::Kind::Ok;
        return reply;
    }
    // 429 and the 5xx codes pass with time. What is left, redirects included, is a refusal, which
    // ends a post for good in SendDue except for the first 401 of a call.
    reply.kind = reply.status == 429 || reply.status >= 500 || reply.status < 200
                     ? ScoreServerReply::Kind::TryLater
                     : ScoreServerReply::Kind::Refused;
    reply.retryAfterMs = RetryAfterMs(response);
    if (reply.body.is_object()) {
        // The type is checked first because get throws on a value that is not a string.
        if (const auto reason = reply.body.find("reason");
            reason != reply.body.end() && reason->is_string()) {
            reply.reason = reason->get<std::string>();
        }
        if (const auto error = reply.body.find("error");
            error != reply.body.end() && error->is_string()) {
            reply.message = error->get<std::string>();
        }
    }
    // The message goes into the log and into lines the player reads, so it is never left empty.
    if (reply.message.empty()) {
        reply.message = fmt::format("the score server answered {}", reply.status);
    }
    return reply;
}

httplib::Headers Bearer(std::string_view token) {
    return {{"Authorization", "Bearer " + std::string(token)}};
}

}  // namespace

// The port is always written out, so an https address typed with :443 and one typed without give
// the same string, and the secrets kept under it are found either way. An IPv6 host is stored bare
// and needs its brackets back, or its colons would run into the port's.
std::string ScoreServerAddress::Origin() const {
    const bool v6 = host.find(':') != std::string::npos;
    return scheme + "://" + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

// Takes the scheme first, which sets the default port, then the host, then an optional port that
// replaces the default. Spaces around the text and slashes at its end are dropped. Each failure
// returns a line written for the person who typed the address.
Result<ScoreServerAddress> ScoreServerAddress::Parse(std::string_view typed) {
    while (!typed.empty() && typed.front() == ' ') typed.remove_prefix(1);
    while (!typed.empty() && (typed.back() == ' ' || typed.back() == '/')) typed.remove_suffix(1);
    ScoreServerAddress address;
    std::string_view rest;
    if (typed.starts_with("https://")) {
        address.scheme = "https";
        address.port = 443;
        rest = typed.substr(8);
    } else if (typed.starts_with("http://")) {
        address.scheme = "http";
        address.port = 80;
        rest = typed.substr(7);
    } else {
        return Fail("Start the address with https:// (or http:// for a server on this computer).");
    }
    std::string_view port;
    // Brackets mark an IPv6 host, whose own colons could not be told from the port's. Only the
    // characters are checked here, not whether they form a valid IPv6 address.
    if (rest.starts_with("[")) {
        const std::size_t close = rest.find(']');
        if (close == std::string_view::npos) return Fail("The address's host is not complete.");
        address.host = std::string(rest.substr(1, close - 1));
        rest.remove_prefix(close + 1);
        if (rest.starts_with(":"))
            port = rest.substr(1);
        else if (!rest.empty())
            return Fail("The address has more than a host and a port.");
        if (address.host.empty() ||
            !std::all_of(address.host.begin(), address.host.end(), [](char c) {
                return c == ':' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') ||
                       (c >= 'A' && c <= 'F');
            })) {
            return Fail("The address's host is not one.");
        }
    } else {
        // Cuts at the first colon, so an IPv6 host without brackets does not get through: "::1"
        // leaves an empty host, and "fe80::1" leaves the port ":1", which is no number.
        const std::size_t colon = rest.find(':');
        address.host = std::string(rest.substr(0, colon));
        if (colon != std::string_view::npos) port = rest.substr(colon + 1);
        if (address.host.empty() ||
            !std::all_of(address.host.begin(), address.host.end(), IsHostCharacter)) {
            return Fail("The address has more than a host and a port, or its host is not one.");
        }
    }
    // A colon with nothing after it is an error and does not fall back to the default port.
    if (!port.empty() || rest.ends_with(":")) {
        int value = 0;
        const auto* last = port.data() + port.size();
        // Comparing the end pointer catches trailing text such as "80a". A number too large for an
        // int leaves value at 0, which the lower bound refuses.
        if (port.empty() || std::from_chars(port.data(), last, value).ptr != last || value < 1 ||
            value > 65535) {
            return Fail("The address's port must be a number from 1 to 65535.");
        }
        address.port = value;
    }
    // Comes last because it needs the finished host. Requests carry the player's token, which
    // plain http would send readable across the network.
    if (address.scheme == "http" && !IsLoopback(address.host)) {
        return Fail(
            "Plain http:// is only for a server on this computer (127.0.0.1 or localhost); "
            "use https:// for one elsewhere.");
    }
    return address;
}

// Connects to nothing yet; httplib does that at the first request and picks TLS from the origin's
// scheme. Keep-alive lets a run of posts share one connection.
ScoreServerClient::ScoreServerClient(const ScoreServerAddress& address, Timeouts timeouts)
    : _http(std::make_unique<httplib::Client>(address.Origin())) {
    _http->set_connection_timeout(timeouts.connect);
    _http->set_read_timeout(timeouts.read);
    _http->set_write_timeout(timeouts.write);
    _http->set_keep_alive(true);
    // A refused certificate is a failed request, never a warning.
    _http->enable_server_certificate_verification(true);
}

// Destroying the unique_ptr needs httplib::Client to be a complete type, which it is here.
ScoreServerClient::~ScoreServerClient() = default;

// A request cut off this way comes back through Sort as one to try later, so the post stays in the
// queue.
void ScoreServerClient::Stop() {
    _http->stop();
}

ScoreServerReply ScoreServerClient::Health() {
    return Sort(_http->Get("/v1/health"));
}

ScoreServerReply ScoreServerClient::Register(std::string_view name) {
    const nlohmann::json body = {{"name", std::string(name)}};
    return Sort(_http->Post("/v1/players", body.dump(), std::string(kContentType)));
}

// The key is the same at every try of a game, so a server that took the post but whose answer was
// lost can recognise the repeat. The replay goes out as raw bytes, not as JSON.
ScoreServerReply ScoreServerClient::PostScore(std::string_view token, std::string_view key,
                                              std::span<const std::uint8_t> replay) {
    httplib::Headers headers = Bearer(token);
    headers.emplace("Idempotency-Key", std::string(key));
    return Sort(_http->Post("/v1/scores", headers, reinterpret_cast<const char*>(replay.data()),
                            replay.size(), "application/octet-stream"));
}

ScoreServerReply ScoreServerClient::Top(std::string_view board, int count) {
    // The count is brought into 1 to 100, so 0 asks for one row.
    return Sort(_http->Get(fmt::format("/v1/boards/{}/top?count={}", EncodeSegment(board),
                                       std::clamp(count, 1, 100))));
}

ScoreServerReply ScoreServerClient::Around(std::string_view board, std::string_view name,
                                           int radius) {
    return Sort(_http->Get(fmt::format("/v1/boards/{}/around/{}?radius={}", EncodeSegment(board),
                                       EncodeSegment(name), std::clamp(radius, 0, 25))));
}

// The path holds no name: the token tells the server whose best is meant.
ScoreServerReply ScoreServerClient::Best(std::string_view board, std::string_view token) {
    return Sort(_http->Get(fmt::format("/v1/boards/{}/me", EncodeSegment(board)), Bearer(token)));
}

// Rank, name and score are required and must have the right types, as get would throw otherwise; a
// score of "12" in quotes or 12.5 drops the row. A missing postedAt only leaves that field at its
// default.
std::optional<LeaderboardEntry> ScoreServerClient::Entry(const nlohmann::json& row) {
    if (!row.is_object()) return std::nullopt;
    const auto rank = row.find("rank");
    const auto name = row.find("name");
    const auto score = row.find("score");
    const auto posted = row.find("postedAt");
    if (rank == row.end() || !rank->is_number_integer() || name == row.end() ||
        !name->is_string() || score == row.end() || !score->is_number_integer()) {
        return std::nullopt;
    }
    LeaderboardEntry entry;
    entry.rank = rank->get<int>();
    entry.name = name->get<std::string>();
    entry.score = score->get<std::int64_t>();
    if (posted != row.end() && posted->is_number_integer()) {
        entry.postedAt = posted->get<std::int64_t>();
    }
    return entry;
}

// A bad row is skipped and the others keep their order. A body without an entries array gives an
// empty list, the same as a board with no scores.
std::vector<LeaderboardEntry> ScoreServerClient::Entries(const nlohmann::json& body) {
    std::vector<LeaderboardEntry> entries;
    if (!body.is_object()) return entries;
    const auto rows = body.find("entries");
    if (rows == body.end() || !rows->is_array()) return entries;
    for (const auto& row : *rows) {
        if (auto entry = Entry(row)) entries.push_back(std::move(*entry));
    }
    return entries;
}

// Percent-encodes byte by byte all but the characters a URL never needs escaped. "a/b" becomes
// "a%2Fb", so a slash or a '?' in a player's name cannot change the path, and a two-byte UTF-8
// letter becomes two escapes.
std::string ScoreServerClient::EncodeSegment(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_' || c == '.' || c == '~') {
            out += c;
        } else {
            out += fmt::format("%{:02X}", byte);
        }
    }
    return out;
}

}  // namespace galewright::platform
