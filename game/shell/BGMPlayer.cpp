#include "game/shell/BGMPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace Kelvora {

namespace {

float musicVolume = 1.0f;

}  // namespace

float BGMPlayer::MusicVolume() {
  return musicVolume;
}

void BGMPlayer::SetMusicVolume(float volume) {
  musicVolume = engine::ui::Clamp01(volume);
}

void BGMPlayer::Awake() {
  audioSource = GetComponent<engine::AudioSource>();
  if (audioSource) ownVolume_ = audioSource->volume;
}

void BGMPlayer::Update() {
  if (audioSource) audioSource->volume = ownVolume_ * musicVolume;
}

void BGMPlayer::Start() {
  if (!bgm || !audioSource) return;
  audioSource->clip = bgm;
  audioSource->loop = true;
  if (PlayOnAwake) audioSource->Play();
}

void BGMPlayer::OnEnable() {
  if (audioSource && toggleOnEnable) audioSource->Play();
}

void BGMPlayer::OnDisable() {
  if (audioSource) audioSource->Stop();
}

}  // namespace Kelvora
