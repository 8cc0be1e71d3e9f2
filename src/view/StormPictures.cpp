/*
 * Paints each storm frame in its own task, all waiting on one shared shape, and hands frames out
 * by moving each finished result from _painting into _frames on first request.
 */
#include "view/StormPictures.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/Concurrency.h"

namespace galewright::view {

StormPictures::StormPictures(int frameCount)
    : _frames(static_cast<std::size_t>(std::max(frameCount, 0))) {
    // Every frame needs the shape: worked out once, on a thread of its own too.
    std::shared_future<std::shared_ptr<const ProceduralArt::StormShape>> shape =
        std::async(platform::kOwnThread, &ProceduralArt::MakeStormShape).share();
    for (int f = 0; f < frameCount; ++f) {
        _painting.push_back(std::async(platform::kOwnThread, [shape, f, frameCount] {
            auto picture = ProceduralArt::PaintStormFrame(*shape.get(), f, frameCount);
            if (!picture) {
                throw std::runtime_error(std::string("cannot draw a picture: ") + SDL_GetError());
            }
            platform::sdl::MemorySprite sprite(*picture);
            return Frame{std::move(picture), std::move(sprite)};
        }));
    }
}

const StormPictures::Frame& StormPictures::Get(int frame) {
    const auto at = static_cast<std::size_t>(frame);
    // A future gives its result only once, so later calls must find the frame in _frames. A
    // negative frame becomes a huge index, which at() rejects by throwing.
    if (!_frames.at(at)) _frames[at] = _painting[at].get();
    return *_frames[at];
}

}  // namespace galewright::view
