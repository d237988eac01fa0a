#pragma once

#include <any>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/EventSubscription.h"
#include "game/core/SharedTypes.h"

namespace Kelvora::Shell {

// The match screen's 1x / 2x switch. In battles the chosen speed is the number of whole game
// steps the application runs per displayed frame, so a battle at 2x is the very same battle,
// shown in half the time; build phases, the pause after a battle and the game over run one step
// a frame.
// The choice is kept in the stored settings under kSettingKey and read when the control starts.
class BattleSpeedControl : public engine::Component {
 public:
  static constexpr std::string_view kSettingKey = "BattleSpeed";
  static constexpr int kFastSpeed = 2;

  // Authored: the switch, its label ("1x", "2x"), and what is shown only in battles.
  engine::Ref<engine::ui::Button> btnSpeed;
  engine::Ref<engine::ui::Text> txt_speed;
  engine::Ref<engine::GameObject> battleOnly;

  // The stored speed: 1 or kFastSpeed (anything else reads as 1).
  static int StoredSpeed();
  int speed() const { return speed_; }
  void Toggle();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnPhaseChanged(const std::any& arg);
  void OnBattleEnded(const std::any& arg);
  void Apply();
  void ShowSpeed();

  int speed_ = 1;
  bool inBattle_ = false;
  bool started_ = false;
  engine::Connection clicked_;
  EventSubscription phaseChanged_;
  EventSubscription battleEnded_;
};

}  // namespace Kelvora::Shell
