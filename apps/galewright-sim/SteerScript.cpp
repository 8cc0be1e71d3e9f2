/*
 * Splits a steering script at its commas into button holds over half-open tick ranges, then
 * answers whether one of them covers a given tick. The first bad part ends the parse without a
 * script, so stored holds keep 0 <= from <= to.
 */
#include "SteerScript.h"

#include <charconv>
#include <string>

namespace galewright::sim {

namespace {

bool ParseTick(std::string_view text, std::int64_t& out) {
    if (text.empty()) return false;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // Text left over fails, as in "12x", and so does a negative number such as the -3 in "L:5--3".
    return ec == std::errc() && ptr == end && out >= 0;
}

}  // namespace

platform::Result<SteerScript> SteerScript::Parse(std::string_view text) {
    SteerScript script;
    std::size_t start = 0;
    // With <=, an empty script or a trailing comma still yields one empty part, which is refused.
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string_view part = text.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        const std::size_t dash = part.find('-');
        Hold hold{};
        // The letter and colon tests run first, so a dash found sits at index 2 or later and dash
        // - 2 cannot wrap.
        if (part.size() < 5 || (part[0] != 'L' && part[0] != 'R') || part[1] != ':' ||
            dash == std::string_view::npos || !ParseTick(part.substr(2, dash - 2), hold.from) ||
            !ParseTick(part.substr(dash + 1), hold.to) || hold.to < hold.from) {
            return platform::Fail(
                "'" + std::string(part) +
                "' is not a hold (expected L:FROM-TO or R:FROM-TO with ticks FROM <= TO)");
        }
        hold.button = part[0];
        script._holds.push_back(hold);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return script;
}

bool SteerScript::Held(char button, std::int64_t tick) const {
    for (const Hold& hold : _holds) {
        if (hold.button == button && tick >= hold.from && tick < hold.to) return true;
    }
    return false;
}

}  // namespace galewright::sim
