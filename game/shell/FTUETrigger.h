#pragma once

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace Kelvora::Shell {

// The help button ("?"): a tap opens the tutorial overlay to browse the screens seen so far. A
// player who has seen none has nothing to browse, so the button shows only while the record lists
// a screen. The trigger sits on an object that stays active above the button (the page or card
// that holds it), so that it can show the button again the moment a first screen is seen.
class FTUETrigger : public engine::Component {
 public:
  // Authored.
  engine::Ref<engine::ui::Button> btnTrigger;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Connection tapped_;
};

}  // namespace Kelvora::Shell
