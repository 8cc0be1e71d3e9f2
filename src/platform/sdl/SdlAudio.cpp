/*
 * Plays sounds by resource path through SDL_mixer: one-shot effects on any free channel, one
 * looping music track, and sources that each hold a channel of their own. Effects and sources
 * share the decoded chunks cached by path, while music is loaded anew for each call. Everything
 * hangs on _open, which is set only once the device is fully up; without it no chunk loads and
 * sources get channel -1, so calls fall through silently. Sources refer back to this object and
 * must be destroyed before it.
 */
#include "platform/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace galewright::platform::sdl {

namespace {

// Channels for the fire-and-forget effects, beside those the sources reserve.
constexpr int kEffectChannels = 8;

// Maps 0..1 to the mixer's 0..128, so 0.5 gives 64 and 1.7 is clamped to 128. NaN passes through
// std::clamp unchanged and has no defined rounding, hence the check first.
int MixVolume(float volume) {
    if (std::isnan(volume)) return 0;
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

// One reserved mixer channel. Without a device it stays silent but keeps its
// volume, so nothing above it needs to know.
class SdlAudio::Source final : public IAudioSource {
  public:
    Source(SdlAudio& audio, int channel) : _audio(audio), _channel(channel) {}
    ~Source() override {
        if (_channel < 0) return;
        // Halted before it is returned, or the next source would take over a channel that is still
        // sounding.
        Mix_HaltChannel(_channel);
        _audio.ReturnChannel(_channel);
    }
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    void Play(std::string_view resourcePath, bool loop) override {
        if (_channel < 0) return;
        // The old sound stops even when the new one turns out to be missing.
        Mix_HaltChannel(_channel);
        Mix_Chunk* chunk = _audio.Chunk(resourcePath);
        if (chunk == nullptr) return;
        // A channel keeps the volume of its previous user, so this source's own is set before each
        // start.
        Mix_Volume(_channel, MixVolume(_volume));
        Mix_PlayChannel(_channel, chunk, loop ? -1 : 0);
    }
    void Stop() override {
        if (_channel >= 0) Mix_HaltChannel(_channel);
    }
    [[nodiscard]] bool IsPlaying() const override {
        return _channel >= 0 && Mix_Playing(_channel) != 0;
    }
    void SetVolume(float volume) override {
        _volume = volume;
        if (_channel >= 0) Mix_Volume(_channel, MixVolume(volume));
    }

  private:
    SdlAudio& _audio;
    int _channel;
    float _volume = 1.0f;
};

SdlAudio::SdlAudio(Log& log, const Resources& resources) : _log(log), _resources(resources) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        _log.Warning(std::string("no sound device (") + SDL_GetError() + "): playing silently");
        return;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_FLAC);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        _log.Warning(std::string("no sound device (") + Mix_GetError() + "): playing silently");
        // Undone here because the destructor does nothing while _open is false.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kEffectChannels);
    _open = true;
}

SdlAudio::~SdlAudio() {
    if (!_open) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    // Music and chunks have to be freed while the mixer is still open, so both go before
    // Mix_CloseAudio.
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

// The pointer stays valid until the destructor, as entries are never removed before then.
Mix_Chunk* SdlAudio::Chunk(std::string_view resourcePath) {
    if (!_open) return nullptr;
    auto it = _effects.find(resourcePath);
    if (it == _effects.end()) {
        const std::string file = SoundFile(resourcePath);
        std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk(file.empty() ? nullptr
                                                                    : Mix_LoadWAV(file.c_str()));
        if (!chunk) ReportOnce(resourcePath, file.empty() ? "missing" : Mix_GetError());
        // A failed load is kept as null, so the file is not read again every time.
        it = _effects.emplace(std::string(resourcePath), std::move(chunk)).first;
    }
    return it->second.get();
}

int SdlAudio::TakeChannel() {
    if (!_open) return -1;
    if (_freeChannels.empty()) {
        // Grows by one channel only when no returned one is free. With 2 reserved, the third
        // source makes 8 + 2 + 1 = 11 channels, gets channel 2, and the first 3 are then reserved.
        Mix_AllocateChannels(kEffectChannels + _reservedChannels + 1);
        _freeChannels.push_back(_reservedChannels++);
        // The effects pick from the channels above the reserved ones.
        Mix_ReserveChannels(_reservedChannels);
    }
    const int channel = _freeChannels.back();
    _freeChannels.pop_back();
    return channel;
}

void SdlAudio::ReturnChannel(int channel) {
    _freeChannels.push_back(channel);
}

void SdlAudio::PlayEffect(std::string_view resourcePath, float volume) {
    Mix_Chunk* chunk = Chunk(resourcePath);
    if (chunk == nullptr) return;
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    // The channel is known only after the start, so its volume follows; -1 means all were busy and
    // the effect is dropped.
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

void SdlAudio::PlayMusic(std::string_view resourcePath, float volume) {
    if (!_open) return;
    const std::string file = SoundFile(resourcePath);
    // The old track is stopped and freed even if the new file is missing, which leaves silence.
    Mix_HaltMusic();
    _music.reset(file.empty() ? nullptr : Mix_LoadMUS(file.c_str()));
    if (!_music) {
        ReportOnce(resourcePath, file.empty() ? "missing" : Mix_GetError());
        return;
    }
    Mix_VolumeMusic(MixVolume(volume));
    Mix_PlayMusic(_music.get(), -1);
}

void SdlAudio::SetMusicVolume(float volume) {
    if (_open) Mix_VolumeMusic(MixVolume(volume));
}

void SdlAudio::StopMusic() {
    if (_open) Mix_HaltMusic();
}

std::unique_ptr<IAudioSource> SdlAudio::CreateSource() {
    return std::make_unique<Source>(*this, TakeChannel());
}

}  // namespace galewright::platform::sdl
