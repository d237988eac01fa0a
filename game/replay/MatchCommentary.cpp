/*
 * Gives a running account of each match, line by line, to the output callback or else to stdout.
 * Bus events supply the phases and ended battles, and the match event log supplies a match's start
 * and end. Round results come from comparing the current scores in each frame with the last ones
 * reported. The start callback sets those remembered scores back to 0, so that a new match is not
 * compared with the old one.
 */
#include "game/replay/MatchCommentary.h"

#include <cstdio>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "game/match/GameplayManager.h"
#include "game/match/ProgressionDBSO.h"
#include "game/opponent/EnemyAI.h"
#include "game/replay/MatchEventLog.h"
#include "game/save/GameDataManager.h"

namespace Kelvora::Replays {
namespace {

using Slot = engine::SingletonSlot<MatchCommentary>;
using Drovane::Gameplay::EnemyAI;

}  // namespace

MatchCommentary* MatchCommentary::Instance() {
  return Slot::Get();
}

void MatchCommentary::Awake() {
  if (!Slot::Claim(*this)) {
    engine::Destroy(gameObject());
    return;
  }
  // DontDestroyOnLoad is asked for a root object only; one with a parent is left as it is.
  if (gameObject().parent() == nullptr) world().scenes().DontDestroyOnLoad(gameObject());
}

void MatchCommentary::OnDestroy() {
  Slot::Release(*this);
}

void MatchCommentary::OnEnable() {
  subscriptions_.emplace_back(EventID::EVENT_GAMEPLAY_PHASE_CHANGED,
                              Callback::Bind(this, &MatchCommentary::OnPhase));
  subscriptions_.emplace_back(EventID::EVENT_BATTLE_ROUND_ENDED,
                              Callback::Bind(this, &MatchCommentary::OnRoundEnded));
  // Without an event log the phase and battle lines still come, but no round results or match
  // endings, since Update needs the log too.
  MatchEventLog* events = log.get();
  if (events == nullptr) return;
  started_ = events->OnMatchStarted.Connect([this] {
    scoredPlayer_ = scoredEnemy_ = 0;
    matchStartedAt_ = world().time().timePrecise();
  });
  ended_ = events->OnMatchEnded.Connect([this](const MatchEventLog::Ending& ending) {
    const GameplayManager* match = GameplayManager::Instance();
    // Update may not have seen the last score yet. Reporting it here puts the round's line before
    // the match's line; if it was already reported, the unchanged scores keep this call silent.
    if (match != nullptr) ReportRounds(*match);
    Say(fmt::format("match {}: {} {}-{} after {} rounds (event log {:016x}), {:.0f} s of game time",
                    matchNumber, ending.result, match != nullptr ? match->PlayerScore() : 0,
                    match != nullptr ? match->EnemyScore() : 0, match != nullptr ? match->CurrentRound() : 0,
                    ending.hash, world().time().timePrecise() - matchStartedAt_));
    // Raised only after the line is made, so the ending carries the number of the match it closes.
    ++matchNumber;
  });
}

void MatchCommentary::OnDisable() {
  subscriptions_.clear();
  started_.Reset();
  ended_.Reset();
}

void MatchCommentary::Update() {
  const MatchEventLog* events = log.get();
  const GameplayManager* match = GameplayManager::Instance();
  if (events != nullptr && events->inMatch() && match != nullptr) ReportRounds(*match);
}

void MatchCommentary::Say(const std::string& line) {
  if (output) {
    output(line);
    return;
  }
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  // Flushed after each line, so that a redirected output shows it without waiting for the buffer
  // to fill.
  std::fflush(stdout);
}

void MatchCommentary::ReportRounds(const GameplayManager& match) {
  const int player = match.PlayerScore();
  const int enemy = match.EnemyScore();
  if (player == scoredPlayer_ && enemy == scoredEnemy_) return;
  const bool playerScored = player > scoredPlayer_;
  const bool enemyScored = enemy > scoredEnemy_;
  // From 1-1, a score of 2-1 gives the victory text, 1-2 the defeat text and 2-2 the draw text.
  const std::string& result = playerScored && enemyScored ? match.settings.DrawText
                              : playerScored              ? match.settings.VictoryText
                                                          : match.settings.DefeatText;
  scoredPlayer_ = player;
  scoredEnemy_ = enemy;
  std::string how;
  // The details are added only when the stored battle belongs to the current round, so an older
  // battle is not described as this one.
  if (const auto& battle = match.LastBattleRound(); battle && battle->round == match.CurrentRound()) {
    using Ending = GameplayManager::BattleRoundResult::Ending;
    how = fmt::format(", {} after {:.0f} s; hull lost: player {:.0f}, enemy {:.0f}",
                      battle->ending == Ending::PlayerDestroyed  ? "player's mothership destroyed"
                      : battle->ending == Ending::EnemyDestroyed ? "enemy mothership destroyed"
                                                                 : "time ran out",
                      battle->seconds, battle->playerHullLoss, battle->enemyHullLoss);
  }
  Say(fmt::format("match {} round {}: {} ({}-{}){}", matchNumber, match.CurrentRound(), result, player, enemy,
                  how));
}

void MatchCommentary::OnPhase(const std::any& arg) {
  const auto* phase = std::any_cast<GameplayPhases>(&arg);
  const GameplayManager* match = GameplayManager::Instance();
  const EnemyAI* opponent = EnemyAI::Instance();
  if (phase == nullptr || match == nullptr || opponent == nullptr) return;
  const int round = match->CurrentRound();
  if (*phase == GameplayPhases::Build) {
    // Taken in each round, before the early return, because the Battle line below measures the
    // build time from it. The opponent line is for round 1 only.
    buildStartedAt_ = world().time().timePrecise();
    if (round != 1) return;
    const auto& record = Pelliq::GameDataManager::GetInstance().PlayerData();
    Say(fmt::format("match {} opponent: {} ({}), {}", matchNumber, record.CurrentBotName,
                    Drovane::OpponentTierLabel(record.CurrentBotTier, record.CurrentBotLevelMod),
                    opponent->Record() != nullptr ? "replaying " + opponent->EnemyName()
                                                  : "no recorded game to replay: the scripted waves fight"));
    return;
  }
  // The build tally is reported only when a recorded game is replayed; against the scripted waves
  // the battle's start passes without a line.
  if (*phase != GameplayPhases::Battle || opponent->Record() == nullptr) return;
  const EnemyAI::RoundTally& tally = opponent->Tally();
  const std::string ready =
      tally.readyAfter >= 0.0f ? fmt::format("ready after {:.0f} s", tally.readyAfter) : "not ready";
  Say(
      fmt::format("match {} round {} build: the enemy placed {}, merged {} and removed {} shapes, {}; the "
                  "battle began after "
                  "{:.0f} s of the {:.0f} s countdown",
                  matchNumber, round, tally.placed, tally.upgraded, tally.removed, ready,
                  world().time().timePrecise() - buildStartedAt_, match->settings.buildPhaseDuration));
}

// The round number comes from the event, but the tally is read from the opponent at this moment,
// so it must still hold the ended round's numbers when the event arrives.
void MatchCommentary::OnRoundEnded(const std::any& arg) {
  const auto* round = std::any_cast<int>(&arg);
  const EnemyAI* opponent = EnemyAI::Instance();
  if (round == nullptr || opponent == nullptr || opponent->Record() == nullptr) return;
  const EnemyAI::RoundTally& tally = opponent->Tally();
  Say(fmt::format("match {} round {} battle: the enemy released {} formations of {} drones in all",
                  matchNumber, *round, tally.formations, tally.drones));
}

}  // namespace Kelvora::Replays
