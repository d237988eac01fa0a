/*
 * Shows a banner when a save fails, listening only while the component is enabled, and does
 * nothing if no banner is set.
 */
#include "game/shell/SaveFailureNotice.h"

#include "engine/core/GameObject.h"
#include "game/core/EventSubscription.h"
#include "game/match/AnnouncementData.h"
#include "game/ui/UiKit.h"

namespace Kelvora::Shell {

using namespace Ui;

void SaveFailureNotice::OnEnable() {
  saveFailed_ =
      EventSubscription(EventID::EVENT_SAVE_FAILED, Callback::Bind(this, &SaveFailureNotice::OnSaveFailed));
}

void SaveFailureNotice::OnDisable() {
  saveFailed_.Reset();
}

void SaveFailureNotice::OnSaveFailed(const std::any&) {
  AnnouncementView* view = banner.get();
  if (view == nullptr) return;
  // The banner's object is inactive between notices, so it is activated before the view is shown;
  // the callback passed to Show deactivates it again.
  view->gameObject().SetActive(true);
  AnnouncementData data;
  data.Message = message;
  data.MessageColor = kTitle;
  data.Duration = duration;
  // A second failure while the notice is up starts it over.
  view->Show(data, [](AnnouncementView& shown) { shown.gameObject().SetActive(false); });
}

}  // namespace Kelvora::Shell
