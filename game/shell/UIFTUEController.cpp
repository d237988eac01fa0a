/*
 * Shows tutorial screens on request, freezing the game clock while one is up. StartProcess first
 * fills the set of seen screens from the player record; OnRequest then drops seen screens, queues
 * new ones while the overlay is showing, and opens the rest through ShowScreen. Close takes the
 * next queued screen, so a queue is worked off one close at a time. The seen set and the record's
 * list are changed together, in ShowScreen and Replay.
 */
#include "game/shell/UIFTUEController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "game/core/EventController.h"
#include "game/save/GameDataManager.h"

namespace Kelvora::Shell {
namespace {

using Slot = engine::SingletonSlot<UIFTUEController>;

}  // namespace

UIFTUEController* UIFTUEController::Instance() {
  return Slot::Get();
}

void UIFTUEController::Awake() {
  if (!Slot::Claim(*this)) {
    engine::Log::Warning("UIFTUEController: another tutorial overlay exists; removing this one");
    engine::Destroy(gameObject());
  }
}

void UIFTUEController::OnDestroy() {
  world().time().Release(kFreezeReason);
  Slot::Release(*this);
}

void UIFTUEController::OnEnable() {
  requests_ = EventSubscription(EventID::EVENT_REQUEST_FTUE_PANEL,
                                Callback::Bind(this, &UIFTUEController::OnRequest));
}

void UIFTUEController::OnDisable() {
  requests_.Reset();
}

bool UIFTUEController::IsShowing() const {
  const engine::GameObject* overlay = Container.get();
  return overlay != nullptr && overlay->activeSelf();
}

bool UIFTUEController::IsBrowsing() const {
  const engine::GameObject* nav = NavButtonsParent.get();
  return IsShowing() && nav != nullptr && nav->activeSelf();
}

void UIFTUEController::StartProcess(std::function<void()> CompleteCallback) {
  progress_ = 0.0f;
  engine::SetActive(NavButtonsParent, false);
  Hide();
  // The set absorbs duplicates, both within the record and from running this step again.
  for (const FTUEScreens seen : Pelliq::GameDataManager::GetInstance().PlayerData().FTUEScreensShown)
    unlocked_.insert(static_cast<int>(seen));
  progress_ = 1.0f;
  if (CompleteCallback) CompleteCallback();
}

void UIFTUEController::OnRequest(const std::any& arg) {
  const auto* requested = std::any_cast<FTUEScreens>(&arg);
  if (requested == nullptr) {
    engine::Log::Error("Type Mismatch in EventID.EVENT_REQUEST_FTUE_PANEL");
    return;
  }
  const int index = static_cast<int>(*requested);
  if (*requested == FTUEScreens::ANY) {
    engine::SetActive(NavButtonsParent, true);
    // ANY skips the range check below and relies on ShowScreen's clamp to land on a real screen;
    // nothing is marked as seen.
    ShowScreen(index, false);
    return;
  }
  // Clamping an unknown value would mark the last screen seen on every such request.
  if (index < 0 || index >= ScreenCount()) {
    engine::Log::Error("There is no tutorial screen {}; ignoring the request", index);
    return;
  }
  // Tested before the queue, so asking again for a first-time screen that is already up does not
  // queue it: it was marked seen when it opened.
  if (unlocked_.count(index) > 0) return;
  if (IsShowing()) {
    // Marking it seen now would lose it: it opens when the one up is closed.
    if (std::find(waiting_.begin(), waiting_.end(), index) == waiting_.end()) waiting_.push_back(index);
    return;
  }
  engine::SetActive(NavButtonsParent, false);
  ShowScreen(index, true);
}

void UIFTUEController::ShowScreen(int index, bool unlock) {
  // Leaving before the freeze keeps the clock from stopping with no screen to close. It also
  // protects the clamp below, whose upper bound would be -1.
  if (ScreenCount() == 0) {
    engine::Log::Error("UIFTUEController: no tutorial screens are authored");
    return;
  }
  world().time().Freeze(kFreezeReason);
  engine::SetActive(Container, true);
  const int shown = std::clamp(index, 0, ScreenCount() - 1);
  for (int i = 0; i < ScreenCount(); ++i) engine::SetActive(Screens[static_cast<std::size_t>(i)], i == shown);
  // The insert reports whether the screen was new, so the record gains no second entry and is not
  // saved again for a screen already seen.
  if (unlock && unlocked_.insert(shown).second) {
    Pelliq::GameDataManager& data = Pelliq::GameDataManager::GetInstance();
    data.PlayerData().FTUEScreensShown.push_back(static_cast<FTUEScreens>(shown));
    data.SaveData();
  }
  CurrentIndex = shown;
}

void UIFTUEController::Replay() {
  unlocked_.clear();
  waiting_.clear();
  Pelliq::GameDataManager& data = Pelliq::GameDataManager::GetInstance();
  data.PlayerData().FTUEScreensShown.clear();
  data.SaveData();
}

bool UIFTUEController::Unlocked(int index) const {
  return index >= 0 && index < ScreenCount() && unlocked_.count(index) > 0;
}

void UIFTUEController::Step(int direction) {
  const int count = ScreenCount();
  // One full cycle at most: a record may list no screen that exists.
  for (int step = 1; step <= count; ++step) {
    // Adding count before the second remainder keeps the index from going negative: from screen 0
    // of 5, stepping back gives -1 % 5 = -1, then (-1 + 5) % 5 = 4. The last step of the loop
    // comes back to the current screen.
    const int index = ((CurrentIndex + direction * step) % count + count) % count;
    if (Unlocked(index)) {
      ShowScreen(index, false);
      return;
    }
  }
}

void UIFTUEController::ShowNextPanel() {
  Step(1);
}

void UIFTUEController::ShowPrevPanel() {
  Step(-1);
}

void UIFTUEController::Hide() {
  engine::SetActive(Container, false);
  world().time().Release(kFreezeReason);
}

void UIFTUEController::Close() {
  // Hide releases the freeze first; if a screen is waiting, ShowScreen below freezes the clock
  // again.
  Hide();
  if (waiting_.empty()) return;
  const int next = waiting_.front();
  // Removed before it is shown, so the next Close moves on to the one behind it.
  waiting_.pop_front();
  engine::SetActive(NavButtonsParent, false);
  ShowScreen(next, true);
}

}  // namespace Kelvora::Shell
