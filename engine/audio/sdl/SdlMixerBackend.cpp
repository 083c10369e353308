// SDL2_mixer playback: each clip becomes a mixer chunk in the device's format on its first play, and every
// play takes a free voice with its own volume and left/right balance.
#include "engine/audio/sdl/SdlMixerBackend.h"

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/WavFile.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <spdlog/logger.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace moorwake::engine {

namespace {
constexpr int DEVICE_RATE = 44100;
constexpr int DEVICE_CHANNELS = 2;
constexpr int DEVICE_BUFFER_FRAMES = 1024;
constexpr int VOICES = 32;

class SdlMixerBackend : public AudioBackend {
  public:
    explicit SdlMixerBackend(spdlog::logger& logger) : log(logger) {}
    ~SdlMixerBackend() override {
        Mix_HaltChannel(-1);
        for (auto& [key, entry] : chunks)
            Mix_FreeChunk(entry.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    bool HasDevice() const override { return true; }

    void Play(const PlayRequest& request) override {
        if (request.clip == nullptr || request.clip->Empty()) return;
        Mix_Chunk* chunk = ChunkOf(*request.clip);
        if (chunk == nullptr) return;
        const int voice = Mix_GroupAvailable(-1);
        if (voice < 0) return; // every voice busy: a one-shot is not worth cutting another off
        const float gain = std::clamp(request.gain, 0.0f, 1.0f);
        const float pan = std::clamp(request.pan, -1.0f, 1.0f);
        Mix_Volume(voice, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
        // Full level on the near side, the far side fading out: a centred sound loses nothing.
        const auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
        const auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
        Mix_SetPanning(voice, left, right);
        Mix_PlayChannel(voice, chunk, 0);
    }

  private:
    struct Entry {
        std::weak_ptr<const AudioClipData> clip; // the key's address may be reused once the clip is gone
        Mix_Chunk* chunk = nullptr;
    };

    Mix_Chunk* ChunkOf(const AudioClip& clip) {
        const void* key = clip.Data().get();
        if (auto it = chunks.find(key); it != chunks.end()) {
            if (!it->second.clip.expired()) return it->second.chunk;
            Mix_FreeChunk(it->second.chunk);
            chunks.erase(it);
        }
        const std::vector<uint8_t> wav = EncodeWav(clip);
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        if (chunk == nullptr) {
            log.warn("audio: clip {} cannot be played: {}", clip.Name(), Mix_GetError());
            return nullptr;
        }
        chunks[key] = {clip.Data(), chunk};
        return chunk;
    }

    spdlog::logger& log;
    std::unordered_map<const void*, Entry> chunks;
};
} // namespace

std::unique_ptr<AudioBackend> OpenSdlMixerBackend(spdlog::logger& log) {
    // The mixer drives one device per process; a second World in the same process plays silence.
    if (Mix_QuerySpec(nullptr, nullptr, nullptr) != 0) {
        log.warn("audio: the process's sound device is already taken; this world stays silent");
        return std::make_unique<NullAudioBackend>();
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.warn("audio: no sound device ({}); playing silence", SDL_GetError());
        return std::make_unique<NullAudioBackend>();
    }
    if (Mix_OpenAudio(DEVICE_RATE, AUDIO_S16SYS, DEVICE_CHANNELS, DEVICE_BUFFER_FRAMES) != 0) {
        log.warn("audio: no sound device ({}); playing silence", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<NullAudioBackend>();
    }
    Mix_AllocateChannels(VOICES);
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    log.info("audio: {} Hz, {} channels on the {} driver", rate, channels, SDL_GetCurrentAudioDriver());
    return std::make_unique<SdlMixerBackend>(log);
}

} // namespace moorwake::engine
