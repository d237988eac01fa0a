/*
 * Plays clips through SDL_mixer. OpenMixerAudioBackend starts SDL audio, opens the device and
 * passes the format it got to the backend, which converts each clip to that format on its first
 * start and caches the result. Later starts of the same clip reuse the cached chunk. The cache
 * grows with each new clip and is emptied only when the backend is destroyed.
 */
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {
namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;
constexpr int kMixingChannels = 32;

int MixerVolume(float volume) {
  // MIX_MAX_VOLUME is 128, so 0.5 becomes 64.
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

class MixerAudioBackend final : public AudioBackend {
 public:
  MixerAudioBackend(int frequency, Uint16 format, int channels)
      : frequency_(frequency), format_(format), channels_(channels) {}

  ~MixerAudioBackend() override {
    // Chunks may not be freed while a channel still reads them.
    Mix_HaltChannel(-1);
    // Mix_FreeChunk leaves the sample bytes alone, as they were lent to the chunk; clearing the
    // map releases them. Both come before the mixer closes.
    for (auto& [clip, cached] : chunks_) Mix_FreeChunk(cached.chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool hasDevice() const override { return true; }

  int Start(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) override {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (chunk == nullptr) return -1;
    // Channel -1 asks for the first free one, and the call returns -1 when all are busy. The last
    // argument counts repeats: -1 is endless, 0 plays once.
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // A channel keeps the volume of its previous clip, so each start sets it anew.
    if (channel >= 0) Mix_Volume(channel, MixerVolume(volume));
    return channel;
  }

  void Halt(int channel) override { Mix_HaltChannel(channel); }
  void SetVolume(int channel, float volume) override { Mix_Volume(channel, MixerVolume(volume)); }
  bool Sounding(int channel) const override { return Mix_Playing(channel) != 0; }

 private:
  struct CachedChunk {
    std::shared_ptr<const AudioClip> clip;  // keeps the address (the cache key) taken
    std::vector<Uint8> bytes;               // the samples in the device's format
    Mix_Chunk* chunk = nullptr;
  };

  // The clip converted once to the device's rate, format and channel count.
  Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second.chunk;
    SDL_AudioCVT convert;
    const int needed = SDL_BuildAudioCVT(&convert, AUDIO_S16SYS, 1, clip->sampleRate, format_,
                                         static_cast<Uint8>(channels_), frequency_);
    if (needed < 0) return nullptr;
    const std::size_t sourceBytes = clip->samples.size() * sizeof(std::int16_t);
    // SDL converts in place, so the buffer needs room for the largest stage. A thousand mono
    // 16-bit samples take 2000 bytes and become 4000 in stereo at the same rate.
    std::vector<Uint8> bytes(sourceBytes * static_cast<std::size_t>(std::max(convert.len_mult, 1)));
    std::memcpy(bytes.data(), clip->samples.data(), sourceBytes);
    std::size_t length = sourceBytes;
    // Zero means the clip already matches the device, and its bytes are used as copied.
    if (needed > 0) {
      convert.buf = bytes.data();
      convert.len = static_cast<int>(sourceBytes);
      if (SDL_ConvertAudio(&convert) != 0) return nullptr;
      length = static_cast<std::size_t>(convert.len_cvt);
    }
    bytes.resize(length);

    CachedChunk& cached = chunks_[clip.get()];
    cached.clip = clip;
    cached.bytes = std::move(bytes);
    // The chunk borrows the bytes; the cache owns them for as long as the chunk lives.
    cached.chunk = Mix_QuickLoad_RAW(cached.bytes.data(), static_cast<Uint32>(cached.bytes.size()));
    // Dropping the failed entry lets the next start try again instead of finding a null chunk.
    if (cached.chunk == nullptr) chunks_.erase(clip.get());
    return cached.chunk;
  }

  int frequency_;
  Uint16 format_;
  int channels_;
  std::unordered_map<const AudioClip*, CachedChunk> chunks_;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenMixerAudioBackend(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kOutputChannels, kBufferFrames) != 0) {
    error = Mix_GetError();
    // Balances the init above, since no backend exists whose destructor would do it.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  // The device may have opened with another rate or channel count than requested, and clips must
  // be converted to the real one.
  Mix_QuerySpec(&frequency, &format, &channels);
  Mix_AllocateChannels(kMixingChannels);
  return std::make_unique<MixerAudioBackend>(frequency, format, channels);
}

}  // namespace engine
