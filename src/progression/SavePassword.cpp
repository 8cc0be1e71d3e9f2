/*
 * Gets the password that keys the save file, either from the environment or from the JSON settings
 * resource, and returns it only once its format is checked. Both sources go through the same
 * check, so the override is held to the same rule as the file.
 */
#include "progression/SavePassword.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/Resources.h"

namespace galewright::progression {

bool SavePassword::IsValid(const std::string& password) {
    if (password.size() != kLength) return false;
    // The ranges are spelled out so that the answer does not depend on the locale, as std::isalnum
    // would.
    for (const char c : password) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit) return false;
    }
    return true;
}

platform::Result<std::string> SavePassword::Load(const platform::Resources& resources) {
    using platform::Fail;
    std::string password;
    std::string source;
    // A variable that is set but empty counts as not set, and the resource is read instead.
    if (const char* overridden = std::getenv(kEnvironmentVariable); overridden && *overridden) {
        password = overridden;
        source = kEnvironmentVariable;
    } else {
        source = std::string(kResource) + ".json";
        const auto text = resources.LoadText(kResource);
        if (!text) return Fail("cannot read the save settings " + source);
        // With exceptions turned off, broken JSON gives a discarded value, which is not an object
        // and so ends in the message below.
        const auto json = nlohmann::json::parse(*text, nullptr, false);
        if (!json.is_object() || !json.contains("password") || !json["password"].is_string()) {
            return Fail(source + ": /password: expected a string");
        }
        password = json["password"].get<std::string>();
    }
    if (!IsValid(password)) {
        return Fail(source + ": the save password must be 20 ASCII letters and digits");
    }
    return password;
}

}  // namespace galewright::progression
