#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {

AudioSystem* AudioOf(const Component& component) {
  return component.world().GetSubsystem<AudioSystem>();
}

}  // namespace

void AudioSource::Play() {
  Stop();
  // An inactive source would never hear its OnDisable, so its sound could never be stopped.
  // (Its own OnEnable may not have run yet while the object is being activated.)
  if (!clip || !enabled() || !gameObject().activeInHierarchy()) return;
  AudioSystem* audio = AudioOf(*this);
  if (audio == nullptr) return;
  voice_ = audio->Play(clip, loop, volume, group);
  playingVolume_ = volume;
  SetTicking(kUpdate, true);
}

void AudioSource::Stop() {
  if (voice_ < 0) return;
  if (AudioSystem* audio = AudioOf(*this)) audio->Stop(voice_);
  voice_ = -1;
}

bool AudioSource::isPlaying() const {
  if (voice_ < 0) return false;
  const AudioSystem* audio = AudioOf(*this);
  return audio != nullptr && audio->IsPlaying(voice_);
}

void AudioSource::Update() {
  // Only a sound that plays follows the volume; a silent source rests until it plays.
  if (voice_ < 0) return SetTicking(kUpdate, false);
  if (volume == playingVolume_) return;
  playingVolume_ = volume;
  if (AudioSystem* audio = AudioOf(*this)) audio->SetVolume(voice_, volume);
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  Stop();
}

}  // namespace engine
