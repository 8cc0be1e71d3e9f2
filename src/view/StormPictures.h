#pragma once

#include <SDL.h>

#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "platform/sdl/MemorySprite.h"
#include "platform/sdl/SdlApp.h"
#include "view/ProceduralArt.h"

namespace galewright::view {

// The storm's frames of one window, painted once and kept for every game of
// it: the shape first, then each frame on a thread of its own, from the moment
// the window starts opening. The menu's storm is the first frame, and a game's
// renderer takes them all, so neither paints them again nor waits for them
// long. Main thread only; the painting touches nothing shared.
class StormPictures {
  public:
    // One frame: its picture, for the renderer's texture, and the same in
    // memory, premultiplied, for drawing on the CPU.
    struct Frame {
        platform::sdl::SdlPtr<SDL_Surface> picture;
        platform::sdl::MemorySprite sprite;
    };

    // Starts painting frameCount frames, as ProceduralArt::StormFramePictures
    // paints them.
    explicit StormPictures(int frameCount);
    StormPictures(const StormPictures&) = delete;
    StormPictures& operator=(const StormPictures&) = delete;

    // How many frames there are.
    [[nodiscard]] int FrameCount() const { return static_cast<int>(_frames.size()); }
    // Frame `frame` (0 to FrameCount() - 1), waiting for it while it is being
    // painted. Throws std::runtime_error when it could not be drawn.
    [[nodiscard]] const Frame& Get(int frame);

  private:
    // The frames being painted, each until it is first asked for.
    std::vector<std::future<Frame>> _painting;
    std::vector<std::optional<Frame>> _frames;
};

}  // namespace galewright::view
