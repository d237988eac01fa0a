/*
 * Ties the help button to the tutorial request and checks its visibility every frame against the
 * record's list of shown screens.
 */
#include "game/shell/FTUETrigger.h"

#include "engine/core/GameObject.h"
#include "game/core/SharedTypes.h"
#include "game/core/TutorialRequest.h"
#include "game/save/GameDataManager.h"

namespace Kelvora::Shell {

void FTUETrigger::Awake() {
  if (engine::ui::Button* button = btnTrigger.get())
    tapped_ = button->onClick().Connect([] { RequestTutorialScreen(FTUEScreens::ANY); });
}

void FTUETrigger::Start() {
  // Settles the visibility at once instead of waiting for the first Update.
  Update();
}

void FTUETrigger::Update() {
  engine::ui::Button* button = btnTrigger.get();
  if (button == nullptr) return;
  const bool seen = !Pelliq::GameDataManager::GetInstance().PlayerData().FTUEScreensShown.empty();
  // Compared first, so SetActive is called only on a change.
  if (button->gameObject().activeSelf() != seen) button->gameObject().SetActive(seen);
}

}  // namespace Kelvora::Shell
