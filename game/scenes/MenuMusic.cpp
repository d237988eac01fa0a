/*
 * Builds the "Music" object in the scene, with an AudioSource set to the layout's volume and a
 * BGMPlayer given the layout's clip.
 */
#include "game/scenes/MenuMusic.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/scenes/MainMenuLayout.h"
#include "game/shell/BGMPlayer.h"

namespace Kelvora {

void BuildMenuMusic(engine::Scene& scene) {
  constexpr MainMenuLayout::Music layout{};
  const auto* audio = scene.world().GetSubsystem<engine::AudioSystem>();
  engine::GameObject& music = scene.CreateObject("Music");
  music.AddComponent<engine::AudioSource>().volume = layout.volume;
  // Without an audio subsystem the object is still built and the player gets a null clip.
  music.AddComponent<BGMPlayer>().bgm = audio != nullptr ? audio->clips().Find(layout.clip) : nullptr;
}

}  // namespace Kelvora
