/*
 * Keeps a list of entries, oldest first, each tying a voice to the backend channel it sounds on.
 * Play appends to the list, Stop and StopAll halt channels and remove entries, and BeginFrame
 * moves each voice's clock on and drops those that have ended. An entry may outlive its sound
 * until the next frame, so methods ask StillPlaying before they report a voice or touch its
 * channel. Volumes are stored unscaled per voice and multiplied by the master and group settings
 * on the way to the backend.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/audio/SynthClips.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Frame times are floats; a clip whose length is reached to within this has ended.
constexpr double kEndTolerance = 1e-6;

float Clamp01(float value) {
  return std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

// A 2 s loop that has run for 5 s is 1 s into its third pass, so 1 s is left; a one-shot past its
// end gives 0. The early return also keeps fmod from dividing by a zero length.
float AudioVoice::remainingSeconds() const {
  const double length = clip ? clip->lengthSeconds() : 0.0;
  if (length <= 0.0) return 0.0f;
  if (loop) return static_cast<float>(length - std::fmod(elapsedSeconds, length));
  return static_cast<float>(std::max(0.0, length - elapsedSeconds));
}

AudioSystem::AudioSystem() : AudioSystem(nullptr) {}

// A null backend becomes the silent one, so backend_ is never null afterwards and the other
// methods use it unchecked.
AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<SilentAudioBackend>()) {
  FillClips();
}

AudioSystem::~AudioSystem() {
  StopAll();
}

std::unique_ptr<AudioBackend> AudioSystem::OpenBackend(bool tryDevice) {
  if (!tryDevice) return std::make_unique<SilentAudioBackend>();
  std::string error;
  if (auto device = OpenMixerAudioBackend(error)) return device;
  Log::Warning("No audio device ({}); the game runs without sound", error);
  return std::make_unique<SilentAudioBackend>();
}

bool AudioSystem::OpenDevice() {
  if (hasDevice()) return true;
  // A failed attempt also ends the playing voices, since a new silent backend takes the old one's
  // place.
  SetBackend(OpenBackend(true));
  return hasDevice();
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  // Has to come before the swap: the channel numbers in the entries mean something only to the
  // backend that gave them out.
  StopAll();
  backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
  FillClips();
}

void AudioSystem::FillClips() {
  // Once the sounding clips are in, they stay, even if a later backend has no device.
  if (clipsSound_) return;
  if (!backend_->hasDevice()) {
    // Synthesising is most of a headless start-up; nothing would hear it.
    if (clips_.size() == 0) AddSilentClips(clips_);
    return;
  }
  AddSynthesizedClips(clips_);
  clipsSound_ = true;
}

int AudioSystem::Play(std::shared_ptr<const AudioClip> clip, bool loop, float volume, AudioGroup group) {
  if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return -1;
  volume = Clamp01(volume);
  if (!loop) {
    // With the clip already started at 0.5 this frame, a start at 0.8 raises that voice to 0.8 and
    // one at 0.3 changes nothing.
    if (Entry* same = StartedThisFrame(clip.get())) {
      if (volume > same->voice.volume) SetVolume(same->voice.id, volume);
      return -1;
    }
    // Done before Start, so the channel given up by an ended voice can serve the new one.
    MakeRoomFor(clip.get());
  }
  const AudioVoice voice{nextVoice_, clip, loop, volume, group, 0.0};
  const int channel = backend_->Start(clip, loop, OutputVolume(voice));
  if (channel < 0) return -1;
  // The backend only hands out a channel whose previous clip has ended.
  std::erase_if(entries_, [channel](const Entry& entry) { return entry.channel == channel; });
  const int id = nextVoice_;
  // Wraps to 1 instead of overflowing, so an id is always positive and cannot be mistaken for the
  // -1 of a failed start.
  nextVoice_ = nextVoice_ == std::numeric_limits<int>::max() ? 1 : nextVoice_ + 1;
  entries_.push_back({AudioVoice{id, std::move(clip), loop, volume, group, 0.0}, channel, frame_});
  return id;
}

// Clips are compared by address, not by name, so two equal clips held in separate objects do not
// limit each other.
AudioSystem::Entry* AudioSystem::StartedThisFrame(const AudioClip* clip) {
  for (Entry& entry : entries_) {
    if (entry.voice.clip.get() == clip && !entry.voice.loop && entry.startFrame == frame_ &&
        StillPlaying(entry))
      return &entry;
  }
  return nullptr;
}

void AudioSystem::MakeRoomFor(const AudioClip* clip) {
  const auto counts = [clip, this](const Entry& entry) {
    return entry.voice.clip.get() == clip && !entry.voice.loop && StillPlaying(entry);
  };
  auto playing = std::count_if(entries_.begin(), entries_.end(), counts);
  // Entries are kept oldest first.
  while (playing >= maxVoicesPerClip_) {
    const auto oldest = std::find_if(entries_.begin(), entries_.end(), counts);
    Stop(oldest->voice.id);
    --playing;
  }
}

void AudioSystem::SetMaxVoicesPerClip(int count) {
  // With a limit of 0, the loop in MakeRoomFor would go on after its count had reached zero.
  maxVoicesPerClip_ = std::max(count, 1);
}

void AudioSystem::Stop(int voice) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [voice](const Entry& entry) { return entry.voice.id == voice; });
  if (it == entries_.end()) return;
  // A voice whose time is up is removed without a halt, so a device may finish its last
  // milliseconds.
  if (StillPlaying(*it)) backend_->Halt(it->channel);
  entries_.erase(it);
}

void AudioSystem::StopAll() {
  for (const Entry& entry : entries_) {
    if (StillPlaying(entry)) backend_->Halt(entry.channel);
  }
  entries_.clear();
}

// Both the clock and the backend must agree. The silent backend always answers true, so there the
// clock alone ends one-shots, while a loop ends by itself only when the backend reports its
// channel quiet.
bool AudioSystem::StillPlaying(const Entry& entry) const {
  const AudioVoice& voice = entry.voice;
  const bool timeLeft = voice.loop || voice.elapsedSeconds + kEndTolerance < voice.clip->lengthSeconds();
  return timeLeft && backend_->Sounding(entry.channel);
}

const AudioSystem::Entry* AudioSystem::FindEntry(int voice) const {
  if (voice < 0) return nullptr;
  for (const Entry& entry : entries_) {
    if (entry.voice.id == voice) return StillPlaying(entry) ? &entry : nullptr;
  }
  return nullptr;
}

bool AudioSystem::IsPlaying(int voice) const {
  return FindEntry(voice) != nullptr;
}

// The pointer leads into entries_, so it holds only until a voice is next added or removed.
const AudioVoice* AudioSystem::FindVoice(int voice) const {
  const Entry* entry = FindEntry(voice);
  return entry != nullptr ? &entry->voice : nullptr;
}

void AudioSystem::SetVolume(int voice, float volume) {
  for (Entry& entry : entries_) {
    if (entry.voice.id != voice) continue;
    entry.voice.volume = Clamp01(volume);
    if (StillPlaying(entry)) backend_->SetVolume(entry.channel, OutputVolume(entry.voice));
    return;
  }
}

// A voice at 0.5 under a master of 0.8 and a group volume of 0.5 is played at 0.2.
float AudioSystem::OutputVolume(const AudioVoice& voice) const {
  return voice.volume * masterVolume_ * groupVolume(voice.group);
}

void AudioSystem::ApplyVolumes() {
  for (const Entry& entry : entries_) {
    if (StillPlaying(entry)) backend_->SetVolume(entry.channel, OutputVolume(entry.voice));
  }
}

void AudioSystem::SetMasterVolume(float volume) {
  masterVolume_ = Clamp01(volume);
  ApplyVolumes();
}

void AudioSystem::SetGroupVolume(AudioGroup group, float volume) {
  groupVolumes_[static_cast<int>(group)] = Clamp01(volume);
  ApplyVolumes();
}

std::vector<AudioVoice> AudioSystem::PlayingVoices() const {
  std::vector<AudioVoice> playing;
  for (const Entry& entry : entries_) {
    if (StillPlaying(entry)) playing.push_back(entry.voice);
  }
  return playing;
}

void AudioSystem::BeginFrame(World& world) {
  ++frame_;
  const double step = world.time().unscaledDeltaTime();
  // A voice started late in the last frame is still charged the whole step. Loops count on past
  // their length; remainingSeconds folds that back into one pass.
  for (Entry& entry : entries_) entry.voice.elapsedSeconds += step;
  // A device may still sound the last milliseconds of an ended clip; its channel stays busy
  // until then, so nothing else lands on it.
  std::erase_if(entries_, [this](const Entry& entry) { return !StillPlaying(entry); });
}

}  // namespace engine
