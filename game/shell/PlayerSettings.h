#pragma once

namespace engine {
class World;
}

namespace Kelvora::Shell {

// The player's own settings, kept in the stored settings (settings.json in the data folder) and
// applied to the world at boot and on every change: music and effects volume (0..1) through the
// audio system's groups, whether vibrations are allowed (desktops have none; kept for touch
// devices), and whether the player's matches are recorded as games to play against later (off
// unless the player turns it on).
struct PlayerSettings {
  static constexpr const char* kMusicVolumeKey = "MusicVolume";
  static constexpr const char* kEffectsVolumeKey = "EffectsVolume";
  static constexpr const char* kHapticsKey = "HapticsEnabled";
  static constexpr const char* kRecordMatchesKey = "RecordMatches";

  float MusicVolume = 1.0f;
  float EffectsVolume = 1.0f;
  bool HapticsEnabled = true;
  bool RecordMatches = false;

  // From the stored settings; missing or out-of-range values read as the defaults above.
  static PlayerSettings Load();
  // Writes these values into the stored settings at once; false when the file could not be
  // written (logged there).
  bool Save() const;
  void Apply(engine::World& world) const;
};

}  // namespace Kelvora::Shell
