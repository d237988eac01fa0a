#pragma once

#include <any>
#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "game/core/EventSubscription.h"
#include "game/shell/AnalyticsBackend.h"

namespace Kelvora::Shell {

// Reports a match starting, a match ending, a module upgrade and a talent upgrade: each as an
// information line "Analytics Event: ..." and to its back end, with the player's experience
// level, battle count and the opponent's level modifier as the record holds them at that moment.
// It only reads: it changes no game state and draws no random number, so a seeded run plays the
// same with or without it. It lives in the init scene, since the menu raises the start and the
// upgrades and the game scene the end.
class AnalyticsManager : public engine::Component {
 public:
  // Where reports go; none leaves only the log lines (reports switched off).
  void SetBackend(std::unique_ptr<AnalyticsBackend> backend) { backend_ = std::move(backend); }
  AnalyticsBackend* backend() const { return backend_.get(); }

  void OnEnable() override;
  void OnDisable() override;

  // Writes "Analytics Event: " followed by `text` to the information log.
  static void LogEvent(std::string_view text);

 private:
  void OnGameStarted(const std::any& arg);
  void OnGameOver(const std::any& arg);
  void OnModuleUpgraded(const std::any& arg);
  void OnTalentUpgraded(const std::any& arg);

  std::unique_ptr<AnalyticsBackend> backend_;
  EventSubscription gameStarted_;
  EventSubscription gameOver_;
  EventSubscription moduleUpgraded_;
  EventSubscription talentUpgraded_;
};

}  // namespace Kelvora::Shell
