/*
 * Builds the battle speed switch as a padded button and wires it to a BattleSpeedControl.
 */
#include "game/scenes/BattleSpeedButton.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/scenes/BattleSpeedLayout.h"
#include "game/scenes/BuildPhaseParts.h"
#include "game/shell/BattleSpeedControl.h"

namespace Kelvora {

void BuildBattleSpeedControl(engine::Scene& scene, engine::GameObject& band) {
  constexpr BattleSpeedLayout layout{};
  engine::ui::Button& button =
      BuildPhaseParts::AddPaddedButton(band, "Speed Button", layout.button, layout.face, "1x", layout.style);
  // The control has an object of its own, so hiding the button's object, which is also its
  // battleOnly, does not deactivate the control.
  auto& control = scene.CreateObject("Battle Speed").AddComponent<Shell::BattleSpeedControl>();
  control.btnSpeed = &button;
  control.txt_speed = button.gameObject().GetComponentInChildren<engine::ui::Text>(true);
  control.battleOnly = &button.gameObject();
  button.gameObject().SetActive(false);
}

}  // namespace Kelvora
