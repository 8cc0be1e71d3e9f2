#include "platform/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace galewright::platform::sdl {

namespace {

int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudio::SdlAudio(Log& log, const Resources& resources) : _log(log), _resources(resources) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        _log.Warning(std::string("no sound device (") + SDL_GetError() + "): playing silently");
        return;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_FLAC);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        _log.Warning(std::string("no sound device (") + Mix_GetError() + "): playing silently");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    _open = true;
}

SdlAudio::~SdlAudio() {
    if (!_open) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    _music.reset();
    _effects.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudio::SoundFile(std::string_view resourcePath) const {
    for (const char* extension : {".ogg", ".flac", ".wav"}) {
        if (const auto file = _resources.FileOf(resourcePath, extension)) {
            if (std::filesystem::exists(*file)) return file->string();
        }
    }
    return {};
}

void SdlAudio::ReportOnce(std::string_view resourcePath, std::string_view reason) {
    if (_reported.contains(resourcePath)) return;
    _reported.emplace(resourcePath);
    _log.Warning("sound " + std::string(resourcePath) + ": " + std::string(reason));
}

void SdlAudio::PlayEffect(std::string_view resourcePath, float volume) {
    if (!_open) return;
    auto it = _effects.find(resourcePath);
    if (it == _effects.end()) {
        const std::string file = SoundFile(resourcePath);
        std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk(file.empty() ? nullptr
                                                                    : Mix_LoadWAV(file.c_str()));
        if (!chunk) {
            ReportOnce(resourcePath, file.empty() ? "missing" : Mix_GetError());
            return;
        }
        it = _effects.emplace(std::string(resourcePath), std::move(chunk)).first;
    }
    const int channel = Mix_PlayChannel(-1, it->second.get(), 0);
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

void SdlAudio::PlayMusic(std::string_view resourcePath, float volume) {
    if (!_open) return;
    const std::string file = SoundFile(resourcePath);
    Mix_HaltMusic();
    _music.reset(file.empty() ? nullptr : Mix_LoadMUS(file.c_str()));
    if (!_music) {
        ReportOnce(resourcePath, file.empty() ? "missing" : Mix_GetError());
        return;
    }
    Mix_VolumeMusic(MixVolume(volume));
    Mix_PlayMusic(_music.get(), -1);
}

void SdlAudio::StopMusic() {
    if (_open) Mix_HaltMusic();
}

}  // namespace galewright::platform::sdl
