#pragma once

#include <any>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/EventSubscription.h"
#include "game/match/AnnouncementView.h"

namespace Kelvora::Shell {

// Tells the player that a save failed: on every EVENT_SAVE_FAILED it shows its banner with
// `message` for `duration` seconds, then hides it again. Failures are otherwise kept from the
// player, but progress lost without a word would pass for progress kept.
class SaveFailureNotice : public engine::Component {
 public:
  static constexpr const char* kMessage = "Progress could not be saved";

  // Authored; inactive while no notice is up.
  engine::Ref<AnnouncementView> banner;
  std::string message = kMessage;
  float duration = 4.0f;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnSaveFailed(const std::any& arg);

  EventSubscription saveFailed_;
};

}  // namespace Kelvora::Shell
