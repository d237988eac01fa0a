#pragma once

#include <any>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/core/EventSubscription.h"

namespace Kelvora::Shell {

// The help button ("?"): a tap opens the tutorial overlay to browse the screens seen so far. A
// player who has seen none has nothing to browse, so the button hides itself (and stops
// listening) when it starts and whenever a screen is asked for while the record lists none; it
// never shows itself again, the next scene's button shows.
class FTUETrigger : public engine::Component {
 public:
  // Authored.
  engine::Ref<engine::ui::Button> btnTrigger;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void HideWhenNothingSeen(const std::any& arg = {});

  engine::Connection tapped_;
  EventSubscription requests_;
};

}  // namespace Kelvora::Shell
