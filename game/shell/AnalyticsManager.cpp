/*
 * Turns four game events into analytics: each handler checks its payload where it needs one,
 * writes a log line and then passes the same facts to the back end if there is one. Subscriptions
 * last from OnEnable to OnDisable. Match reports read the player's record when the event arrives,
 * while upgrade reports use what the event carries.
 */
#include "game/shell/AnalyticsManager.h"

#include <fmt/format.h>

#include <string>

#include "engine/core/Log.h"
#include "game/meta/TalentUpgradeData.h"
#include "game/save/GameDataManager.h"
#include "game/ship/modules/ModuleUpgradeData.h"

namespace Kelvora::Shell {
namespace {

// These go to the back end as the upgrade's category; the log lines word it themselves.
constexpr const char* kModuleCategory = "MODULE";
constexpr const char* kTalentCategory = "TALENT";

// The player's progress and the opponent's difficulty as the record holds them now.
struct MatchDimensions {
  std::int32_t xpLevel = 0;
  std::int32_t battleCount = 0;
  std::int32_t botLevelMod = 0;

  // Copies the three values once per event, so the log line and the report agree.
  static MatchDimensions Now() {
    const SaveSystem::UserDataBlob& record = Pelliq::GameDataManager::GetInstance().PlayerData();
    return {record.XPLevel, record.BattleCount, record.CurrentBotLevelMod};
  }
  // The order is fixed by AnalyticsDimensions, whose entries are told apart by position alone:
  // level 4, 12 battles and modifier -1 give "4", "12", "-1".
  AnalyticsDimensions Texts() const {
    return {std::to_string(xpLevel), std::to_string(battleCount), std::to_string(botLevelMod)};
  }
};

}  // namespace

void AnalyticsManager::OnEnable() {
  gameStarted_ =
      EventSubscription(EventID::EVENT_GAME_STARTED, Callback::Bind(this, &AnalyticsManager::OnGameStarted));
  gameOver_ =
      EventSubscription(EventID::EVENT_GAME_OVER, Callback::Bind(this, &AnalyticsManager::OnGameOver));
  moduleUpgraded_ = EventSubscription(EventID::EVENT_MODULE_UPGRADED,
                                      Callback::Bind(this, &AnalyticsManager::OnModuleUpgraded));
  talentUpgraded_ = EventSubscription(EventID::EVENT_TALENT_UPGRADED,
                                      Callback::Bind(this, &AnalyticsManager::OnTalentUpgraded));
}

// Resetting ends the subscriptions, so no event reaches this component while it is disabled.
void AnalyticsManager::OnDisable() {
  gameStarted_.Reset();
  gameOver_.Reset();
  moduleUpgraded_.Reset();
  talentUpgraded_.Reset();
}

void AnalyticsManager::LogEvent(std::string_view text) {
  engine::Log::Info("Analytics Event: {}", text);
}

// The payload is ignored; the event itself is enough.
void AnalyticsManager::OnGameStarted(const std::any&) {
  const MatchDimensions now = MatchDimensions::Now();
  LogEvent(fmt::format("GameStart PlayerXPLevel : {0} || playerBattleCount {1} || enemyMetaLevel {2}",
                       now.xpLevel, now.battleCount, now.botLevelMod));
  if (backend_) backend_->GameStarted(now.Texts());
}

void AnalyticsManager::OnGameOver(const std::any& arg) {
  // Anything but the boxed win flag is not a match's end.
  const bool* won = std::any_cast<bool>(&arg);
  if (won == nullptr) return;
  const MatchDimensions now = MatchDimensions::Now();
  LogEvent(
      fmt::format("GameOver WIN {0} || PlayerXPLevel : {1} || playerBattleCount {2} || enemyMetaLevel {3}",
                  *won ? "True" : "False", now.xpLevel, now.battleCount, now.botLevelMod));
  // The event brings just the win flag, so the score is sent as 0.
  if (backend_) backend_->GameFinished(*won, 0, now.Texts());
}

void AnalyticsManager::OnModuleUpgraded(const std::any& arg) {
  // The pointer form of any_cast gives null for an empty or differently typed payload instead of
  // throwing, and such an event is dropped without a log line.
  const auto* upgrade = std::any_cast<Drovane::Gameplay::ModuleUpgradeData>(&arg);
  if (upgrade == nullptr) return;
  LogEvent(fmt::format(" Module Upgrade Event, {0} : {1}", upgrade->ModuleName, upgrade->MetaLevel));
  if (backend_) backend_->Upgrade(kModuleCategory, upgrade->ModuleName, upgrade->MetaLevel);
}

void AnalyticsManager::OnTalentUpgraded(const std::any& arg) {
  const auto* upgrade = std::any_cast<Drovane::TalentUpgradeData>(&arg);
  if (upgrade == nullptr) return;
  LogEvent(fmt::format(" Talent Upgrade Event, {0} : {1}", upgrade->TalentType, upgrade->MetaLevel));
  if (backend_) backend_->Upgrade(kTalentCategory, upgrade->TalentType, upgrade->MetaLevel);
}

}  // namespace Kelvora::Shell
