#include "game/shell/SaveFailureNotice.h"

#include "engine/core/GameObject.h"
#include "game/core/EventController.h"
#include "game/match/AnnouncementData.h"
#include "game/ui/UiKit.h"

namespace Kelvora::Shell {

using namespace Ui;

void SaveFailureNotice::Awake() {
  EventController::StartListening(EventID::EVENT_SAVE_FAILED,
                                  Callback::Bind(this, &SaveFailureNotice::OnSaveFailed), 0);
  listening_ = true;
}

void SaveFailureNotice::OnDestroy() {
  if (!listening_) return;
  EventController::StopListening(EventID::EVENT_SAVE_FAILED,
                                 Callback::Bind(this, &SaveFailureNotice::OnSaveFailed));
  listening_ = false;
}

void SaveFailureNotice::OnSaveFailed(const std::any&) {
  AnnouncementView* view = banner.get();
  if (view == nullptr) return;
  view->gameObject().SetActive(true);
  AnnouncementData data;
  data.Message = message;
  data.MessageColor = kTitle;
  data.Duration = duration;
  // A second failure while the notice is up starts it over.
  view->Show(data, [](AnnouncementView& shown) { shown.gameObject().SetActive(false); });
}

}  // namespace Kelvora::Shell
