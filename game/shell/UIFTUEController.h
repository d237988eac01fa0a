#pragma once

#include <any>
#include <deque>
#include <functional>
#include <set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/core/EventSubscription.h"
#include "game/core/ILoadingEvent.h"
#include "game/core/SharedTypes.h"

namespace Kelvora::Shell {

// The tutorial overlay: one screen for each FTUEScreens value from MODULE_PLACEMENT on. A screen
// opens by itself the first time it is asked for (EVENT_REQUEST_FTUE_PANEL with its value), once
// per player: it is added to the record's FTUEScreensShown and saved the moment it shows, so a
// player who quits before closing it is not shown it again. Asked for with ANY (the help button),
// the overlay opens on the first screen with previous and next buttons that step through the
// screens seen so far. The game's clock is frozen (under kFreezeReason) while a screen is up, and
// the full-screen overlay takes every touch, taps and drags alike.
//
// A boot step: it reads the screens already seen from the loaded record. It lives in the init
// scene, which stays loaded, so it hears the menu's and the match's requests alike.
class UIFTUEController : public engine::Component, public ILoadingEvent {
 public:
  static constexpr const char* kFreezeReason = "tutorial screen";

  // Screens are asked for with RequestTutorialScreen (game/core/TutorialRequest.h), from any layer.
  static UIFTUEController* Instance();

  // Authored: one per screen, at the screen's index; the previous and next buttons' holder; the
  // overlay.
  std::vector<engine::Ref<engine::GameObject>> Screens;
  engine::Ref<engine::GameObject> NavButtonsParent;
  engine::Ref<engine::GameObject> Container;
  // The screen showing, or shown last.
  int CurrentIndex = 0;

  // The screens seen, as read from the record and added since.
  const std::set<int>& UnlockedScreens() const { return unlocked_; }
  bool IsShowing() const;
  // Showing with the previous and next buttons (opened from the help button).
  bool IsBrowsing() const;

  // The overlay's buttons. Previous and next step to the nearest seen screen in their direction,
  // round the end; they stay put when no other screen was seen.
  void ShowNextPanel();
  void ShowPrevPanel();
  // A first-time screen asked for while another was up opens now.
  void Close();
  // Opens screen `index` (clamped to the screens there are); with `unlock`, a screen not seen
  // before is recorded and saved.
  void ShowScreen(int index, bool unlock);
  // Forgets the screens seen, in the record too (saved at once): each opens again the next time
  // it is asked for.
  void Replay();

  void StartProcess(std::function<void()> CompleteCallback) override;
  void OnProcessComplete() override {}
  float Progress() override { return progress_; }

  void Awake() override;
  void OnDestroy() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnRequest(const std::any& arg);
  void Step(int direction);
  bool Unlocked(int index) const;
  int ScreenCount() const { return static_cast<int>(Screens.size()); }
  void Hide();

  std::set<int> unlocked_;
  // First-time screens asked for while the overlay was up, in the order asked.
  std::deque<int> waiting_;
  float progress_ = 0.0f;
  EventSubscription requests_;
};

}  // namespace Kelvora::Shell
