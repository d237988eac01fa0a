#include "game/shell/FTUETrigger.h"

#include "engine/core/GameObject.h"
#include "game/core/EventController.h"
#include "game/core/SharedTypes.h"
#include "game/core/TutorialRequest.h"
#include "game/save/GameDataManager.h"

namespace Kelvora::Shell {

void FTUETrigger::Awake() {
  if (engine::ui::Button* button = btnTrigger.get())
    tapped_ = button->onClick().Connect([] { RequestTutorialScreen(FTUEScreens::ANY); });
}

void FTUETrigger::Start() {
  HideWhenNothingSeen();
}

void FTUETrigger::OnEnable() {
  requests_ = EventSubscription(EventID::EVENT_REQUEST_FTUE_PANEL,
                                Callback::Bind(this, &FTUETrigger::HideWhenNothingSeen));
}

void FTUETrigger::OnDisable() {
  requests_.Reset();
}

void FTUETrigger::HideWhenNothingSeen(const std::any&) {
  if (Pelliq::GameDataManager::GetInstance().PlayerData().FTUEScreensShown.empty())
    gameObject().SetActive(false);
}

}  // namespace Kelvora::Shell
