/*
 * Decodes a world's relief and data pictures in the background and hands them out as one shared
 * pair, cached by texture path. Preload starts the work and Get waits for it, so calling Preload
 * early shortens the wait.
 */
#include "view/EarthPictures.h"

#include <SDL_image.h>

#include "platform/Concurrency.h"
#include "platform/worldmap/WorldMapKit.h"

namespace galewright::view {

std::string EarthPictures::TexturePathOf(core::GameScenario scenario) {
    using Kit = platform::WorldMapKit;
    const std::string_view folder =
        core::IsGlobalWarming(scenario) ? Kit::kGlobalWarmingFolder : Kit::kDefaultWorldFolder;
    return std::string(folder) + std::string(Kit::kScenicTexture);
}

void EarthPictures::Preload(const std::string& texturePath) {
    // A path already entered is not decoded twice, which also lets Get call Preload every time.
    if (_byPath.contains(texturePath)) return;
    // The PNG reader is made ready here, on the thread that draws.
    IMG_Init(IMG_INIT_PNG);
    auto relief = std::async(platform::kOwnThread, EarthSampler::DecodeRelief,
                             _resources.FileOf(texturePath, ".png"), texturePath);
    const std::string dataPath = EarthSampler::DataPathOf(texturePath);
    auto data = std::async(platform::kOwnThread, EarthSampler::DecodePicture,
                           _resources.FileOf(dataPath, ".png"), dataPath);
    // Deferred, so the joining runs inside the first get(), on the caller's thread, and waits
    // there for both decoders. The shared future keeps the outcome: later calls receive the same
    // pair, or the same exception if a decoder threw.
    _byPath.emplace(texturePath,
                    std::async(std::launch::deferred, [relief = std::move(relief),
                                                       data = std::move(data)]() mutable {
                        auto pictures = std::make_shared<Pictures>();
                        pictures->relief = relief.get();
                        pictures->data = data.get();
                        return std::shared_ptr<const Pictures>(std::move(pictures));
                    }).share());
}

std::shared_ptr<const EarthPictures::Pictures> EarthPictures::Get(const std::string& texturePath) {
    Preload(texturePath);
    return _byPath.at(texturePath).get();
}

}  // namespace galewright::view
