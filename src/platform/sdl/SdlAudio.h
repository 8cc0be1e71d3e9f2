#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/IAudio.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace galewright::platform::sdl {

// Sound through SDL_mixer. Opening the device may fail (a server without
// sound, a headless test): then the reason is logged once and the game plays
// silently, exactly as it would with the sound turned off.
class SdlAudio final : public IAudio {
  public:
    SdlAudio(Log& log, const Resources& resources);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    [[nodiscard]] bool Available() const override { return _open; }
    void PlayEffect(std::string_view resourcePath, float volume) override;
    void PlayMusic(std::string_view resourcePath, float volume) override;
    void SetMusicVolume(float volume) override;
    void StopMusic() override;
    // A source on a mixer channel of its own, kept out of the effects' picks.
    [[nodiscard]] std::unique_ptr<IAudioSource> CreateSource() override;

  private:
    class Source;

    struct ChunkDeleter {
        void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
    };
    struct MusicDeleter {
        void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
    };

    // The file of a sound: the first of .ogg, .flac, .wav that exists.
    [[nodiscard]] std::string SoundFile(std::string_view resourcePath) const;
    // Logs a missing or broken sound once per path.
    void ReportOnce(std::string_view resourcePath, std::string_view reason);
    // The decoded sound, loaded on first use and kept while the device is
    // open; null (and reported once) when it is missing or broken.
    Mix_Chunk* Chunk(std::string_view resourcePath);
    // A mixer channel for a source, and its return when the source goes.
    int TakeChannel();
    void ReturnChannel(int channel);

    Log& _log;
    const Resources& _resources;
    bool _open = false;
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>, std::less<>> _effects;
    std::unique_ptr<Mix_Music, MusicDeleter> _music;
    // Channels 0.._reservedChannels-1 belong to sources; the free ones among
    // them are listed for the next source.
    int _reservedChannels = 0;
    std::vector<int> _freeChannels;
    std::set<std::string, std::less<>> _reported;
};

}  // namespace galewright::platform::sdl
