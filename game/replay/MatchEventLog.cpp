/*
 * Turns a match's game events into numbered text lines and a running hash, so that two runs can be
 * compared by one number. A request for the game scene opens the log, the event handlers append
 * through Record, and End freezes result, step and hash before it tells the listeners. The
 * game-started event has to come before that request, because it settles the seed that listeners
 * to the match's start read. Update follows the unit production, and LateUpdate takes the periodic
 * checkpoints.
 */
#include "game/replay/MatchEventLog.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "game/build/PlacedShapes.h"
#include "game/build/Shape.h"
#include "game/combat/DroneDB.h"
#include "game/core/SharedTypes.h"
#include "game/match/GameplayManager.h"
#include "game/meta/CurrencyUpdateData.h"
#include "game/opponent/EnemyAI.h"
#include "game/production/PlayerUnitSpawner.h"
#include "game/ship/SpaceShip.h"

namespace Kelvora::Replays {
namespace {

using Slot = engine::SingletonSlot<MatchEventLog>;

constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;

// Continues a hash over more text, so chained calls equal one hash of the joined text:
// Extend(Hash("a"), "b") is Hash("ab"). Within a match this keeps hash_ equal to Hash(text_)
// without rereading the log. Bytes are read as unsigned, since a negative char would flip the
// upper bits in the xor.
std::uint64_t Extend(std::uint64_t hash, const std::string& text) {
  for (const unsigned char c : text) {
    hash ^= c;
    hash *= kFnvPrime;
  }
  return hash;
}

const char* PhaseName(GameplayPhases phase) {
  switch (phase) {
    case GameplayPhases::PREP:
      return "PREP";
    case GameplayPhases::Build:
      return "Build";
    case GameplayPhases::Battle:
      return "Battle";
    case GameplayPhases::GameOver:
      return "GameOver";
  }
  return "?";
}

}  // namespace

MatchEventLog* MatchEventLog::Instance() {
  return Slot::Get();
}

std::uint64_t MatchEventLog::Hash(const std::string& text) {
  return Extend(kFnvOffset, text);
}

int MatchEventLog::step() const {
  return started_ ? world().time().frameCount() - startFrame_ : 0;
}

void MatchEventLog::Awake() {
  if (!Slot::Claim(*this)) {
    engine::Destroy(gameObject());
    return;
  }
  if (gameObject().parent() == nullptr) world().scenes().DontDestroyOnLoad(gameObject());
}

void MatchEventLog::OnDestroy() {
  Slot::Release(*this);
}

void MatchEventLog::OnEnable() {
  subscriptions_.emplace_back(EventID::EVENT_GAME_STARTED,
                              Callback::Bind(this, &MatchEventLog::OnGameStarted));
  subscriptions_.emplace_back(EventID::EVENT_GAMEPLAY_PHASE_CHANGED,
                              Callback::Bind(this, &MatchEventLog::OnPhase));
  subscriptions_.emplace_back(EventID::EVENT_BATTLE_ROUND_ENDED,
                              Callback::Bind(this, &MatchEventLog::OnRoundEnded));
  subscriptions_.emplace_back(EventID::EVENT_GAME_OVER, Callback::Bind(this, &MatchEventLog::OnGameOver));
  subscriptions_.emplace_back(EventID::EVENT_CURRENCY_UPDATED,
                              Callback::Bind(this, &MatchEventLog::OnCurrency));
  subscriptions_.emplace_back(EventID::EVENT_LOAD_SCENE_REQUEST,
                              Callback::Bind(this, &MatchEventLog::OnSceneRequest));
  subscriptions_.emplace_back(EventID::EVENT_APPLICATION_QUIT, Callback::Bind(this, &MatchEventLog::OnQuit));
}

void MatchEventLog::OnDisable() {
  subscriptions_.clear();
  releases_.Reset();
  watchedProducer_.reset();
}

void MatchEventLog::Update() {
  WatchProduction();
}

void MatchEventLog::LateUpdate() {
  if (!inMatch_) return;
  const int now = step();
  // A match that reaches step 250 has checkpoints at 120 and 240; step 0 is skipped. The test
  // against the last entry keeps a step from being noted twice if the frame count has not moved.
  if (now > 0 && now % kCheckpointSteps == 0 && (checkpoints_.empty() || checkpoints_.back().step != now))
    checkpoints_.push_back({now, hash_});
}

void MatchEventLog::Record(const char* event, const std::string& detail) {
  // Tests started_ rather than inMatch_, so lines that come after the match's end still extend
  // text_ and hash_; the values at the end stay in ending_.
  if (!started_) return;
  const std::string line = fmt::format("{} {} {}\n", step(), event, detail);
  text_ += line;
  hash_ = Extend(hash_, line);
}

void MatchEventLog::End(std::string result) {
  if (!inMatch_) return;
  // Cleared before the listeners run. Game over, a scene change and quitting can all end a match;
  // the first to come sets the ending and later calls return above.
  inMatch_ = false;
  ending_ = Ending{std::move(result), step(), hash_};
  OnMatchEnded.Invoke(*ending_);
}

void MatchEventLog::OnGameStarted(const std::any&) {
  // A given seed serves one match and is then cleared, so the next match draws its own unless it
  // is set again. The draw has to come before the shared source is reseeded below.
  matchSeed_ = nextMatchSeed ? *nextMatchSeed : engine::Random::NextSeed();
  nextMatchSeed.reset();
  engine::Random::Seed(matchSeed_);
}

void MatchEventLog::OnPhase(const std::any& arg) {
  const auto* phase = std::any_cast<GameplayPhases>(&arg);
  if (phase == nullptr) return;
  Record("phase", PhaseName(*phase));
  const GameplayManager* match = GameplayManager::Instance();
  if (match == nullptr) return;
  if (*phase == GameplayPhases::Build && match->CurrentRound() == 1) {
    const auto* opponent = Drovane::Gameplay::EnemyAI::Instance();
    Record("opponent", opponent != nullptr && opponent->Record() != nullptr ? opponent->EnemyName() : "none");
  }
  // What the player built goes into the log with every battle.
  const Drovane::Gameplay::SpaceShip* ship = match->playerShip.get();
  if (*phase != GameplayPhases::Battle || ship == nullptr) return;
  for (const ::Shape* shape : Drovane::Gameplay::PlacedShapes(*ship)) {
    Record("placed", fmt::format("{} L{} at {},{}", shape->ShapeID(), shape->Level(), shape->Coords().first,
                                 shape->Coords().second));
  }
}

void MatchEventLog::OnRoundEnded(const std::any& arg) {
  if (const auto* round = std::any_cast<int>(&arg)) Record("round-ended", std::to_string(*round));
}

void MatchEventLog::OnGameOver(const std::any& arg) {
  const auto* won = std::any_cast<bool>(&arg);
  if (won == nullptr) return;
  Record("game-over", *won ? "won" : "lost");
  const GameplayManager* match = GameplayManager::Instance();
  End(*won ? (match != nullptr ? match->settings.VictoryText : "Victory")
           : (match != nullptr ? match->settings.DefeatText : "Defeat"));
}

void MatchEventLog::OnCurrency(const std::any& arg) {
  if (const auto* update = std::any_cast<Pelliq::CurrencyUpdateData>(&arg)) {
    Record("currency", fmt::format("{} {} {}", static_cast<int>(update->Type), update->ModifiedValue,
                                   update->CurrentValue));
  }
}

void MatchEventLog::OnSceneRequest(const std::any& arg) {
  const auto* scene = std::any_cast<ESceneIndex>(&arg);
  if (scene == nullptr) return;
  if (*scene == ESceneIndex::EGameScene) {
    // A match still open was left without an end of its own (the request came from elsewhere).
    End("Left");
    // The start frame is taken and the old text, hash and checkpoints are dropped before the first
    // line, which therefore stands at step 0. Listeners are told last, so they find the log open
    // with that line in it.
    started_ = inMatch_ = true;
    startFrame_ = world().time().frameCount();
    text_.clear();
    hash_ = kFnvOffset;
    checkpoints_.clear();
    ending_.reset();
    Record("scene-request", std::to_string(static_cast<int>(*scene)));
    OnMatchStarted.Invoke();
    return;
  }
  // Logged before the end, so that the request's line counts in the final hash. After a game over,
  // End does nothing and the line lands behind the ending.
  Record("scene-request", std::to_string(static_cast<int>(*scene)));
  End("Left");
}

void MatchEventLog::OnQuit(const std::any&) {
  End("Left");
}

void MatchEventLog::WatchProduction() {
  using Drovane::Gameplay::PlayerUnitSpawner;
  PlayerUnitSpawner* producer = PlayerUnitSpawner::Instance();
  // While the producer stays the same nothing is reconnected, so a release is logged once. When it
  // changes or goes, the old connection is dropped first.
  if (producer == watchedProducer_.get()) return;
  watchedProducer_ = producer;
  releases_.Reset();
  if (producer == nullptr) return;
  releases_ =
      producer->OnUnitSpawns.Connect([this](const Drovane::DroneTemplate& drone, int count, int level) {
        Record("launch", fmt::format("{} x{} L{}", drone.DroneID(), count, level));
      });
}

}  // namespace Kelvora::Replays
