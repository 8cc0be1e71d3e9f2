#pragma once

#include <string>

#include "platform/Result.h"

namespace galewright::platform {
class Resources;
}

namespace galewright::progression {

// The password that keys the save file: a setting of the game ("password" in
// the resource "Config/Save"), which the environment variable
// GALEWRIGHT_SAVE_PASSWORD overrides. It must be 20 ASCII letters and digits.
class SavePassword {
  public:
    static constexpr const char* kEnvironmentVariable = "GALEWRIGHT_SAVE_PASSWORD";
    static constexpr const char* kResource = "Config/Save";
    static constexpr std::size_t kLength = 20;

    // The configured password, or a message saying what is wrong with it.
    static platform::Result<std::string> Load(const platform::Resources& resources);
    // True for 20 ASCII letters and digits.
    static bool IsValid(const std::string& password);
};

}  // namespace galewright::progression
