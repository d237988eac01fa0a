/*
 * Lets the player switch battles between normal and fast speed by changing how many steps the
 * world runs per frame. The choice is kept in the settings and loaded in Awake; phase and round
 * events tell whether a battle is on. Both paths end in Apply, which uses the chosen speed during
 * battle and 1 otherwise.
 */
#include "game/shell/BattleSpeedControl.h"

#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/storage/SettingsStore.h"

namespace Kelvora::Shell {

// Anything stored other than kFastSpeed counts as 1, so an odd value in the settings never reaches
// the world.
int BattleSpeedControl::StoredSpeed() {
  const engine::SettingsStore settings;
  return settings.GetInt(kSettingKey, 1) == kFastSpeed ? kFastSpeed : 1;
}

void BattleSpeedControl::Toggle() {
  speed_ = speed_ == kFastSpeed ? 1 : kFastSpeed;
  // A store of its own, read just now: the settings file holds other pages' values too, which a
  // longer-lived copy would write back stale.
  engine::SettingsStore settings;
  settings.SetInt(kSettingKey, speed_);
  settings.Save();
  ShowSpeed();
  Apply();
}

void BattleSpeedControl::Awake() {
  speed_ = StoredSpeed();
}

void BattleSpeedControl::Start() {
  // From here on OnEnable connects the button itself; before, it leaves that to Start, so a click
  // is not handled twice.
  started_ = true;
  if (engine::ui::Button* button = btnSpeed.get()) clicked_ = button->onClick().Connect([this] { Toggle(); });
  ShowSpeed();
  Apply();
}

void BattleSpeedControl::OnEnable() {
  phaseChanged_ = EventSubscription(EventID::EVENT_GAMEPLAY_PHASE_CHANGED,
                                    Callback::Bind(this, &BattleSpeedControl::OnPhaseChanged));
  battleEnded_ = EventSubscription(EventID::EVENT_BATTLE_ROUND_ENDED,
                                   Callback::Bind(this, &BattleSpeedControl::OnBattleEnded));
  if (started_) {
    if (engine::ui::Button* button = btnSpeed.get())
      clicked_ = button->onClick().Connect([this] { Toggle(); });
  }
}

void BattleSpeedControl::OnDisable() {
  phaseChanged_.Reset();
  battleEnded_.Reset();
  clicked_.Reset();
  // Whatever comes after the match runs one step a frame.
  inBattle_ = false;
  world().SetStepsPerFrame(1);
}

void BattleSpeedControl::OnDestroy() {
  world().SetStepsPerFrame(1);
}

void BattleSpeedControl::OnPhaseChanged(const std::any& arg) {
  const auto* phase = std::any_cast<GameplayPhases>(&arg);
  if (phase == nullptr) return;
  inBattle_ = *phase == GameplayPhases::Battle;
  Apply();
}

void BattleSpeedControl::OnBattleEnded(const std::any& arg) {
  // An event without a 32-bit integer payload is ignored and the battle speed stays.
  if (std::any_cast<std::int32_t>(&arg) == nullptr) return;
  inBattle_ = false;
  Apply();
}

void BattleSpeedControl::Apply() {
  engine::SetActive(battleOnly, inBattle_);
  // A toggle outside battle changes the label and the setting, but the world stays at 1 until the
  // Battle phase.
  world().SetStepsPerFrame(inBattle_ ? speed_ : 1);
}

void BattleSpeedControl::ShowSpeed() {
  if (engine::ui::Text* text = txt_speed.get()) text->text = std::to_string(speed_) + "x";
}

}  // namespace Kelvora::Shell
