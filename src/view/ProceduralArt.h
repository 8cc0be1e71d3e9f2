#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/sdl/SdlApp.h"

namespace galewright::platform::sdl {
class TextureCache;
}

namespace galewright::view {

class StormPictures;

// The game's own pictures, drawn in code when the game starts: the storm's
// animation frames (a spiral of cloud bands around an eye), two puffs of
// water-vapour cloud and a round button face.
class ProceduralArt {
  public:
    // Side of a storm frame in pixels.
    static constexpr int kStormSize = 256;
    // Side of a cloud picture in pixels.
    static constexpr int kCloudSize = 128;

    // frameCount frames, each turned a little further anticlockwise, so that
    // cycling them spins the storm seamlessly.
    static std::vector<platform::sdl::SdlPtr<SDL_Texture>> StormFrames(SDL_Renderer* renderer,
                                                                       int frameCount);
    // The storm's frames as pictures in memory (RGBA32), for drawing on the CPU.
    static std::vector<platform::sdl::SdlPtr<SDL_Surface>> StormFramePictures(int frameCount);
    // What every frame of the storm shares: all but the turn, at every pixel.
    struct StormShape;
    // Works out the storm's shape; touches nothing shared, so it may run on
    // any thread.
    static std::shared_ptr<const StormShape> MakeStormShape();
    // Frame `frame` of frameCount, as StormFramePictures paints it; may run
    // on any thread, several frames at once.
    static platform::sdl::SdlPtr<SDL_Surface> PaintStormFrame(const StormShape& shape, int frame,
                                                              int frameCount);
    // One of two cloud puffs (variant 0 or 1), white with soft edges.
    static platform::sdl::SdlPtr<SDL_Texture> Cloud(SDL_Renderer* renderer, int variant);
    // A cloud puff as a picture in memory (RGBA32).
    static platform::sdl::SdlPtr<SDL_Surface> CloudPicture(int variant);
    // The renderer's texture of a picture made here: blended, smoothly scaled.
    static platform::sdl::SdlPtr<SDL_Texture> ToTexture(
        SDL_Renderer* renderer, const platform::sdl::SdlPtr<SDL_Surface>& picture);
    // A white disc with a smooth edge.
    static platform::sdl::SdlPtr<SDL_Texture> Disc(SDL_Renderer* renderer, int size);
    // The disc as a picture in memory (RGBA32).
    static platform::sdl::SdlPtr<SDL_Surface> DiscPicture(int size);
    // Hands the screens the pictures they name that are drawn here: the round
    // face "Sprites/Generated/Disc", the menu's storm "Sprites/Generated/Storm"
    // and the bullet of rich-text lists "Sprites/Inline/BulletPoint"; and the
    // game's icons from the icon font (IconArt). The menu's storm is the
    // first of the window's storm frames when given, else painted here.
    static void AddInterfaceSprites(SDL_Renderer* renderer, platform::sdl::TextureCache& textures,
                                    StormPictures* storm = nullptr);
};

}  // namespace galewright::view
