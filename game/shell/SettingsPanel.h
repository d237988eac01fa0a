#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/shell/PlayerSettings.h"

namespace Kelvora::Shell {

// The menu's settings card: music and effects on or off, vibration on or off, recording the
// player's matches on or off, and replaying the tutorial. Every change is stored and applied at
// once.
class SettingsPanel : public engine::Component {
 public:
  // Authored.
  engine::Ref<engine::GameObject> Container;
  engine::Ref<engine::ui::Text> musicLabel;
  engine::Ref<engine::ui::Text> effectsLabel;
  engine::Ref<engine::ui::Text> hapticsLabel;
  engine::Ref<engine::ui::Text> recordLabel;

  const PlayerSettings& settings() const { return settings_; }

  void Open();
  void Close();
  void ToggleMusic();
  void ToggleEffects();
  void ToggleHaptics();
  // Record mode from the next match on: each finished match is kept as a recorded game.
  void ToggleRecording();
  // The tutorial's screens open again as they come up; the card closes.
  void ReplayTutorial();

  void Start() override;

 private:
  void Changed();
  void ShowValues();

  PlayerSettings settings_;
};

}  // namespace Kelvora::Shell
