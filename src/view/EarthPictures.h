#pragma once

#include <future>
#include <map>
#include <memory>
#include <string>

#include "core/GameScenario.h"
#include "platform/Resources.h"
#include "view/EarthSampler.h"

namespace galewright::view {

// The earth's pictures decoded for drawing, shared by the map layers of one
// window: each style's relief and data picture are decoded once, on threads
// of their own, from the first time they are asked for (at launch or when a
// game starts loading, long before its first frame), and kept for every game
// after. Main thread only; the decoding touches nothing shared.
class EarthPictures {
  public:
    using Pictures = DecodedEarth;

    // Reads pictures by resource path.
    explicit EarthPictures(const platform::Resources& resources) : _resources(resources) {}
    EarthPictures(const EarthPictures&) = delete;
    EarthPictures& operator=(const EarthPictures&) = delete;

    // The resource path of the earth picture a game of the scenario shows.
    [[nodiscard]] static std::string TexturePathOf(core::GameScenario scenario);
    // Starts decoding the earth picture at texturePath and its data picture,
    // unless that has begun already.
    void Preload(const std::string& texturePath);
    // The pictures of texturePath, waiting for them when they are still
    // being decoded (and decoding them first when nobody asked before).
    [[nodiscard]] std::shared_ptr<const Pictures> Get(const std::string& texturePath);

  private:
    const platform::Resources& _resources;
    // A picture still being decoded is waited for when the map lets it go.
    std::map<std::string, std::shared_future<std::shared_ptr<const Pictures>>> _byPath;
};

}  // namespace galewright::view
