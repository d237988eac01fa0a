/*
 * Drives the audio source on its own object: Awake looks it up, Start gives it the looping clip,
 * and enabling and disabling play and stop it.
 */
#include "game/shell/BGMPlayer.h"

#include "engine/core/GameObject.h"

namespace Kelvora {

void BGMPlayer::Awake() {
  audioSource = GetComponent<engine::AudioSource>();
  if (audioSource) audioSource->group = engine::AudioGroup::Music;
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
