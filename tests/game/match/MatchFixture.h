#pragma once

#include <gtest/gtest.h>

#include "game/match/GameplayManager.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "game/match/ProgressionDBSO.h"
#include "game/match/ScorepointTemplate.h"
#include "tests/game/build/HandFixture.h"

namespace kelvora_test {

using Kelvora::GameplayPhases;

// Everything the match says on the bus, with the game time it was said at.
struct BusLog {
  struct Entry {
    GameplayPhases phase;
    float at;
  };
  const engine::Time* time = nullptr;
  std::vector<Entry> phases;
  std::vector<int> roundsEnded;
  std::vector<bool> gameOvers;
  std::vector<bool> pauses;
  std::vector<Kelvora::ESceneIndex> sceneRequests;

  void OnPhase(const std::any& arg) {
    if (const auto* phase = std::any_cast<GameplayPhases>(&arg)) phases.push_back({*phase, time->time()});
  }
  void OnRoundEnded(const std::any& arg) {
    if (const auto* round = std::any_cast<int>(&arg)) roundsEnded.push_back(*round);
  }
  void OnGameOver(const std::any& arg) {
    if (const auto* won = std::any_cast<bool>(&arg)) gameOvers.push_back(*won);
  }
  void OnPause(const std::any& arg) {
    if (const auto* paused = std::any_cast<bool>(&arg)) pauses.push_back(*paused);
  }
  void OnScene(const std::any& arg) {
    if (const auto* scene = std::any_cast<Kelvora::ESceneIndex>(&arg)) sceneRequests.push_back(*scene);
  }
};

// The hand fixture's two ships and hand under a match controller with score markers, one fill
// bar per health stage and side, and a build feedback that takes one second. Built without the
// match, the ships wait for AddMatch.
class MatchFixture : public HandFixture {
 protected:
  static constexpr float kFrame = 1.0f / 20.0f;
  // Times are read off the game clock; a countdown may end one frame either side of its mark.
  static constexpr float kSlack = 1.5f * kFrame;

  explicit MatchFixture(bool withMatch = true) : HandFixture(kFrame) {
    log.time = &test.time();
    EventController::StartListening(EventID::EVENT_GAMEPLAY_PHASE_CHANGED,
                                    Callback::Bind(&log, &BusLog::OnPhase), 0);
    EventController::StartListening(EventID::EVENT_BATTLE_ROUND_ENDED,
                                    Callback::Bind(&log, &BusLog::OnRoundEnded), 0);
    EventController::StartListening(EventID::EVENT_GAME_OVER, Callback::Bind(&log, &BusLog::OnGameOver), 0);
    EventController::StartListening(EventID::EVENT_GAME_PAUSE_TOGGLED, Callback::Bind(&log, &BusLog::OnPause),
                                    0);
    EventController::StartListening(EventID::EVENT_LOAD_SCENE_REQUEST, Callback::Bind(&log, &BusLog::OnScene),
                                    0);
    ConfigureRegistry(3, false);
    if (withMatch) AddMatch();
  }

  // The match controller and its interface; it starts with the next frame.
  void AddMatch() {
    engine::GameObject& hud = test.CreateObject("Hud");
    hud.AddComponent<engine::ui::Canvas>();
    engine::GameObject& object = test.CreateObject("Match");
    match = &object.AddComponent<GameplayManager>();
    match->playerShip = player;
    match->enemyShip = enemy;
    match->shapeManager = hand;
    match->scorePointTemplate = markerTemplate;
    match->scoreParent_player = &hud.CreateChild("PlayerScore");
    match->scoreParent_enemy = &hud.CreateChild("EnemyScore");
    for (int stage = 0; stage < 3; ++stage) {
      match->hPBars_player.emplace_back(&hud.CreateChild("PlayerBar").AddComponent<engine::ui::FillBar>());
      match->hPBars_enemy.emplace_back(&hud.CreateChild("EnemyBar").AddComponent<engine::ui::FillBar>());
    }
    match->timerText = &hud.CreateChild("Timer").AddComponent<engine::ui::Text>();
    auto& buildFeedback = object.CreateChild("BuildFeedback").AddComponent<engine::FeedbackPlayer>();
    buildFeedback.AddStep<engine::WaitStep>(1.0f);
    match->Feedback_BuildPhase = &buildFeedback;
  }

  void ConfigureRegistry(int maxRounds, bool recordPlayer, float hpBase = 1.5f, float hpStep = 0.25f) {
    Kelvora::Helper::SOReferenceSettings settings =
        Kelvora::Content::LoadRegistrySettings(engine::ContentRoot() / "config.json");
    settings.MaxShapeMergeLevel = 3;
    settings.ShapesCount = 4;
    settings.MaxBattleRounds = maxRounds;
    settings.RecordPlayer = recordPlayer;
    auto* registry = Kelvora::Helper::SOReferenceProvider::Instance();
    registry->Configure(settings);
    auto progression = std::make_shared<Kelvora::Drovane::ProgressionDBSO>();
    progression->RoundHpMultiplier = DerivativeValue{hpBase, hpStep, CalcType::Linear};
    Kelvora::Helper::SOReferenceCatalogues catalogues;
    catalogues.ShapesDB = catalogue;
    catalogues.ProgressionDB = progression;
    registry->SetCatalogues(catalogues);
  }

  float Now() { return test.time().time(); }

  void StepUntil(const std::function<bool()>& condition, int maxFrames = 2000) {
    ASSERT_GT(test.StepUntil(condition, maxFrames), 0) << "never happened";
  }

  // Steps into the next round's build phase, makes both sides ready and steps into its battle.
  void ReachNextBattle() {
    const int round = match->CurrentRound() + 1;
    StepUntil([&] { return match->CurrentRound() == round; });
    match->SetPlayerReady();
    match->SetEnemyReady();
    StepUntil([&] { return match->IsBattleRunning(); });
  }

  static void Destroy(SpaceShip& ship) {
    ShipHealthHandler& health = *ship.HealthHandler();
    health.TakeDamage(health.CurrentHealth() + 1.0f, {}, 0.0f);
  }

  // One round won by `winner` (Null: a draw on time with no damage dealt).
  void PlayRound(FactionType winner) {
    ReachNextBattle();
    if (winner == FactionType::Player) {
      Destroy(*enemy);
    } else if (winner == FactionType::Enemy) {
      Destroy(*player);
    } else {
      StepUntil([&] { return !match->IsBattleRunning(); });
    }
  }

  static int Filled(const std::vector<engine::Ref<UI_Scorepoint>>& markers) {
    int filled = 0;
    for (const UI_Scorepoint* marker : engine::Live(markers))
      filled += marker->filler->gameObject().activeInHierarchy() ? 1 : 0;
    return filled;
  }

  std::shared_ptr<const engine::Prefab<UI_Scorepoint>> markerTemplate = MakeScorepointTemplate();
  BusLog log;
  GameplayManager* match = nullptr;
};

}  // namespace kelvora_test
