/*
 * Moves the player's choices between the stored settings, this struct and the running systems.
 * Load and Save use the same keys, with switches stored as 0 or 1; Apply only pushes values out
 * and stores nothing.
 */
#include "game/shell/PlayerSettings.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/feedback/FeedbackSteps.h"
#include "engine/storage/SettingsStore.h"

namespace Kelvora::Shell {
namespace {

float ReadVolume(const engine::SettingsStore& store, const char* key) {
  const float volume = store.GetFloat(key, 1.0f);
  // A stored 1.5 or -0.2 reads as 1, while 0 is kept as a valid mute. NaN fails both comparisons
  // and also reads as 1.
  return volume >= 0.0f && volume <= 1.0f ? volume : 1.0f;
}

}  // namespace

PlayerSettings PlayerSettings::Load() {
  const engine::SettingsStore store;
  PlayerSettings settings;
  settings.MusicVolume = ReadVolume(store, kMusicVolumeKey);
  settings.EffectsVolume = ReadVolume(store, kEffectsVolumeKey);
  settings.HapticsEnabled = store.GetInt(kHapticsKey, 1) != 0;
  // Only an exact 1 turns recording on, so a missing or odd value leaves it off; haptics above
  // work the other way round, and only 0 turns them off.
  settings.RecordMatches = store.GetInt(kRecordMatchesKey, 0) == 1;
  return settings;
}

bool PlayerSettings::Save() const {
  // Read afresh, so that keys others keep in the same file are written back as they are.
  engine::SettingsStore store;
  store.SetFloat(kMusicVolumeKey, MusicVolume);
  store.SetFloat(kEffectsVolumeKey, EffectsVolume);
  store.SetInt(kHapticsKey, HapticsEnabled ? 1 : 0);
  store.SetInt(kRecordMatchesKey, RecordMatches ? 1 : 0);
  return static_cast<bool>(store.Save());
}

void PlayerSettings::Apply(engine::World& world) const {
  if (auto* audio = world.GetSubsystem<engine::AudioSystem>()) {
    audio->SetGroupVolume(engine::AudioGroup::Music, MusicVolume);
    audio->SetGroupVolume(engine::AudioGroup::Effects, EffectsVolume);
  }
  engine::HapticStep::enabled = HapticsEnabled;
}

}  // namespace Kelvora::Shell
