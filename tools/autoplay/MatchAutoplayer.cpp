#include "tools/autoplay/MatchAutoplayer.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/build/CellsUnlocker.h"
#include "game/build/PlacedShapes.h"
#include "game/build/Shape.h"
#include "game/build/ShapeManager.h"
#include "game/build/ShapesDBSO.h"
#include "game/build/grid/GridGenerator.h"
#include "game/combat/DroneDB.h"
#include "game/combat/Module_BarrageLauncher.h"
#include "game/combat/Module_LaserShooter.h"
#include "game/core/EventController.h"
#include "game/core/SOReferenceProvider.h"
#include "game/core/SharedTypes.h"
#include "game/match/GameplayManager.h"
#include "game/match/ProgressionDBSO.h"
#include "game/meta/CurrencyManager.h"
#include "game/meta/CurrencyUpdateData.h"
#include "game/meta/ModuleDeck.h"
#include "game/meta/screens/MenuPanel_Deck.h"
#include "game/meta/screens/MenuPanel_Talent.h"
#include "game/meta/screens/TalentCard.h"
#include "game/meta/screens/UIGameOver.h"
#include "game/opponent/EnemyAI.h"
#include "game/opponent/PlayerMoveRecorder.h"
#include "game/production/Module_Test.h"
#include "game/production/PlayerUnitSpawner.h"
#include "game/production/SpawnData.h"
#include "game/production/UICardHolder.h"
#include "game/replay/MatchCommentary.h"
#include "game/save/GameDataManager.h"
#include "game/scenes/TutorialOverlay.h"
#include "game/shell/GameInitManager.h"
#include "game/shell/MenuPanel_Battle.h"
#include "game/shell/UIFTUEController.h"
#include "game/ship/SpaceShip.h"
#include "game/ship/modules/Module_Healing.h"
#include "game/ship/modules/Module_Shield.h"
#include "game/ship/modules/Module_StatModifier.h"
#include "tools/autoplay/ScriptedMoves.h"

namespace Kelvora {
namespace {

template <class T>
T* FindInScenes(engine::World& world, const std::string& name = {}) {
  engine::SceneManager& scenes = world.scenes();
  for (int i = 0; i < scenes.sceneCount(); ++i) {
    engine::Scene& scene = scenes.GetSceneAt(i);
    for (std::size_t r = 0; r < scene.rootCount(); ++r) {
      for (T* found : scene.GetRoot(r).GetComponentsInChildren<T>()) {
        if (name.empty() || found->gameObject().name() == name) return found;
      }
    }
  }
  return nullptr;
}

constexpr int kUnitWorth = 5;

int Worth(const ::Shape& shape) {
  namespace Gameplay = Drovane::Gameplay;
  const Gameplay::BaseModule* module = shape.Module();
  if (dynamic_cast<const Gameplay::Module_Test*>(module) != nullptr) return kUnitWorth;
  if (dynamic_cast<const Gameplay::Module_BarrageLauncher*>(module) != nullptr ||
      dynamic_cast<const Gameplay::Module_LaserShooter*>(module) != nullptr)
    return 4;
  if (dynamic_cast<const Gameplay::Module_Shield*>(module) != nullptr ||
      dynamic_cast<const Gameplay::Module_Healing*>(module) != nullptr)
    return 3;
  if (dynamic_cast<const Gameplay::Module_StatModifier*>(module) != nullptr) return 2;
  return 1;
}

// The placed shape that `shape` would merge into: the same shape at the same level, below the
// highest level.
const ::Shape* MergeTarget(const ::Shape& shape, const std::vector<::Shape*>& placed) {
  const Helper::SOReferenceProvider* registry = Helper::SOReferenceProvider::Instance();
  const int highest = registry != nullptr ? registry->MaxShapeMergeLevel() : 0;
  for (const ::Shape* other : placed) {
    if (other->ShapeID() == shape.ShapeID() && other->Level() == shape.Level() && other->Level() < highest &&
        !engine::Live(other->shapeCells()).empty())
      return other;
  }
  return nullptr;
}

}  // namespace

std::string MatchAutoplayer::Progress() const {
  return fmt::format("the autoplayer had finished {} of {} matches", matchesPlayed_, matches);
}

void MatchAutoplayer::Start() {
  input_ = std::make_unique<engine::InputScript>(world());
  // Each match reseeds the shared source from a seed of its own; the run's is the one given.
  runSeed_ = engine::Random::CurrentSeed();
}

void MatchAutoplayer::Update() {
  GameplayManager* match = GameplayManager::Instance();
  if (match != nullptr && !inMatch_) {
    inMatch_ = true;
    talentsDone_ = talentPicked_ = false;
    matchFinished_ = false;
    resultShownAt_ = -1.0f;
    buildRound_ = battleRound_ = 0;
    // A recorded game says that the autoplayer played it, by which policy and from which seed.
    if (auto* recorder = FindInScenes<Drovane::Gameplay::PlayerMoveRecorder>(world()))
      recorder->nameSuffix = fmt::format("-auto-{}-s{}", policy.name, runSeed_);
  } else if (match == nullptr) {
    inMatch_ = false;
  }
  if (world().time().frameCount() < busyUntil_) return;
  if (CloseTutorial()) return;
  if (match != nullptr) {
    InMatch(*match);
  } else {
    InMenu();
  }
}

bool MatchAutoplayer::CloseTutorial() {
  const Shell::UIFTUEController* tutorial = Shell::UIFTUEController::Instance();
  if (tutorial == nullptr || !tutorial->IsShowing() || !TapButton(kTutorialCloseButton)) return false;
  Settle();
  return true;
}

void MatchAutoplayer::InMenu() {
  if (matchesPlayed_ >= matches) return;
  const auto* boot = FindInScenes<Pelliq::GameInitManager>(world());
  if (boot != nullptr && boot->isLoading()) return;
  // PLAY starts the matching wait, which ends in the scene request: a second press would only
  // be ignored.
  const auto* battle = FindInScenes<Mirrowen::MenuPanel_Battle>(world());
  if (battle != nullptr && battle->IsMatching()) return;
  if (!deckApplied_ && !ApplyDeck()) return;
  if (UpgradeModules()) return;
  if (BuyTalent()) return;
  if (TapButton("Play Button")) {
    busyUntil_ = world().time().frameCount() + retryFrames;
  }
}

bool MatchAutoplayer::BuyTalent() {
  if (talentsDone_) return false;
  const auto* page = FindInScenes<Drovane::MenuPanel_Talent>(world());
  if (page == nullptr) {
    talentsDone_ = true;
    return false;
  }
  if (talentPicked_) {
    // Back to the battle page for PLAY.
    talentsDone_ = true;
    TapButton("Battle Tab");
    Settle();
    return true;
  }
  if (!page->IsShown()) {
    if (!TapButton("Talents Tab")) talentsDone_ = true;
    Settle();
    return !talentsDone_;
  }
  const Drovane::TalentCard* cheapest = nullptr;
  for (const Drovane::TalentCard* card : engine::Live(page->talentCards)) {
    if (card->talent() == nullptr || !card->CanSink()) continue;
    if (cheapest == nullptr || card->talent()->GetCost(-1) < cheapest->talent()->GetCost(-1)) cheapest = card;
  }
  if (cheapest != nullptr) TapButton(cheapest->gameObject().name());
  talentPicked_ = true;
  Settle();
  return true;
}

bool MatchAutoplayer::UpgradeModules() {
  const auto* deck = FindInScenes<Drovane::MenuPanel_Deck>(world());
  const auto* registry = Helper::SOReferenceProvider::Instance();
  const Drovane::ShapesDBSO* shapes = registry != nullptr ? registry->ShapesDB() : nullptr;
  if (deck == nullptr || shapes == nullptr) return false;
  const auto& record = Pelliq::GameDataManager::GetInstance().PlayerData();
  const Drovane::DeckCatalogue catalogue = shapes->GetDeckCatalogue();
  const Drovane::ShapeTemplate* next = nullptr;
  for (const Drovane::ShapeTemplate& shape : shapes->GetAllShapes()) {
    if (Drovane::ModuleDeck::IsUnlocked(record, shape.ShapeID()) &&
        Drovane::ModuleDeck::CanUpgrade(record, catalogue, shape.ShapeID())) {
      next = &shape;
      break;
    }
  }
  if (next == nullptr) {
    if (!deck->IsShown()) return false;
    if (TapButton("Battle Tab")) Settle();
    return true;
  }
  if (!deck->IsShown()) {
    if (TapButton("Deck Tab")) Settle();
    return true;
  }
  const Drovane::ModuleCardView* selected = deck->cardToSwap();
  if (selected == nullptr || selected->HoldingShape() != next) {
    // The information panel of another module covers the collection: close it first.
    if (TapButton("Info Close") || TapButton(fmt::format("Collection Card {}", next->ShapeID()))) Settle();
    return true;
  }
  if (TapButton("Upgrade Button")) {
    Say(fmt::format("upgrade: {} to level {}", next->definition.DisplayName,
                    Drovane::ModuleDeck::MetaLevel(record, catalogue, next->ShapeID()) + 2));
    Settle();
  }
  return true;
}

void MatchAutoplayer::InMatch(GameplayManager& match) {
  if (match.IsGameOver()) {
    GameOver();
    return;
  }
  if (match.CurrentPhase() == GameplayPhases::Build) Build(match);
  if (match.CurrentPhase() == GameplayPhases::Battle) Battle(match);
}

void MatchAutoplayer::GameOver() {
  const auto* screen = FindInScenes<Drovane::UIGameOver>(world());
  if (screen == nullptr || !screen->shown()) return;
  if (!matchFinished_) {
    matchFinished_ = true;
    ++matchesPlayed_;
    ReportRewards(*screen);
  }
  // The experience bar runs to its end first, then the chest's cards, when there is one.
  if (!screen->xpShown()) return;
  if (TapButton("Chest Button")) {
    busyUntil_ = world().time().frameCount() + retryFrames;
    return;
  }
  if (screen->chestOpened() && !screen->cardsRevealed()) return;
  if (resultShownAt_ < 0.0f) resultShownAt_ = world().time().time();
  if (world().time().time() < resultShownAt_ + resultHoldSeconds) return;
  if (matchesPlayed_ >= matches) {
    if (quitWhenDone) world().RequestQuit();
    return;
  }
  // Either the match gained no level, or the chest's cards have all been revealed.
  if (TapButton("Continue Button") || TapButton("Chest Continue Button"))
    busyUntil_ = world().time().frameCount() + retryFrames;
}

void MatchAutoplayer::ReportRewards(const Drovane::UIGameOver& screen) {
  if (!screen.outcome()) return;
  const Drovane::MatchOutcome& outcome = *screen.outcome();
  std::size_t unlocks = 0;
  for (const Drovane::ChestCardGrant& card : outcome.Cards) unlocks += card.IsModuleUnlock ? 1 : 0;
  Say(fmt::format("match {} rewards: {} gems, {} XP, level {}, {} chest cards, {} new modules",
                  matchesPlayed_ + firstMatchNumber - 1, outcome.Gems, outcome.XPGain,
                  static_cast<std::int64_t>(outcome.FinalLevel) + 1, outcome.Cards.size(), unlocks));
}

void MatchAutoplayer::Build(GameplayManager& match) {
  if (match.IsPlayerBattleReady()) return;
  const ShapeManager* hand = match.shapeManager.get();
  // The controls come up with the dealt hand.
  if (hand == nullptr || !match.playerBuildOptions || !match.playerBuildOptions->activeInHierarchy()) return;
  if (buildRound_ != match.CurrentRound()) {
    buildRound_ = match.CurrentRound();
    movesThisBuild_ = 0;
    rerollsThisBuild_ = 0;
    lockPanelsThisBuild_ = 0;
  }
  if (movesThisBuild_ < policy.maxMovesPerBuild && BuildMove(match)) {
    ++movesThisBuild_;
    engine::Log::Info("Autoplayer: round {} build, move {}", match.CurrentRound(), movesThisBuild_);
    Settle();
    return;
  }
  if (TapButton("Ready Button")) busyUntil_ = world().time().frameCount() + retryFrames;
}

bool MatchAutoplayer::BuildMove(GameplayManager& match) {
  if (policy.panels == AutoplayPolicy::Panels::BeforeRerolls)
    return PlaceShape(match) || BuyLockPanel(match) || RerollHand(match);
  return PlaceShape(match) || RerollHand(match) || BuyLockPanel(match);
}

// The shapes of the hand from the most to the least worth: drones are the only way to bring the
// opponent down, so a unit bay first; then what hits drones and hull on its own, then what keeps
// the hull up, then what makes the rest better or faster. Equal worth keeps the hand's order.
// Each goes onto free cells, or else into an equal placed shape.
bool MatchAutoplayer::PlaceShape(GameplayManager& match) {
  const Drovane::Gameplay::SpaceShip* ship = match.playerShip.get();
  const GridGenerator* grid = ship != nullptr ? ship->gridGenerator.get() : nullptr;
  const ShapeManager* hand = match.shapeManager.get();
  if (grid == nullptr || hand == nullptr) return false;
  std::vector<const ::Shape*> dealt;
  for (const ::Shape* shape : engine::Live(hand->shapes())) {
    if (!engine::Live(shape->shapeCells()).empty()) dealt.push_back(shape);
  }
  if (policy.order == AutoplayPolicy::Order::Worth) {
    std::stable_sort(dealt.begin(), dealt.end(),
                     [](const ::Shape* a, const ::Shape* b) { return Worth(*a) > Worth(*b); });
  }
  const std::vector<::Shape*> placed = Drovane::Gameplay::PlacedShapes(*ship);
  const auto merge = [&](const ::Shape& shape) {
    if (policy.merging == AutoplayPolicy::Merging::Never) return false;
    const ::Shape* equal = MergeTarget(shape, placed);
    if (equal == nullptr) return false;
    auto squares = engine::Live(equal->shapeCells());
    ScriptedMoves::DragFirstSquareTo(*input_, world(), shape, (*squares.begin())->transform().position(),
                                     hand->dragOffset);
    return true;
  };
  for (const ::Shape* shape : dealt) {
    if (const Drovane::Gameplay::Cell* anchor = ScriptedMoves::FreeAnchor(*shape, *grid)) {
      ScriptedMoves::DragFirstSquareTo(*input_, world(), *shape, anchor->transform().position(),
                                       hand->dragOffset);
      return true;
    }
    // Two modules do more than one of the next level, so a merge waits until the grid is full;
    // then it still raises the level and pays coins.
    if (merge(*shape)) return true;
  }
  return false;
}

// Without a unit bay the ship cannot hurt the opponent: a hand without one is rerolled, as often
// as the policy allows in a build phase, while the coins allow. When the policy says so, any hand
// is rerolled once nothing of it can be placed (it only gets here then): more modules for coins.
bool MatchAutoplayer::RerollHand(GameplayManager& match) {
  const Drovane::Gameplay::SpaceShip* ship = match.playerShip.get();
  const ShapeManager* hand = match.shapeManager.get();
  const auto* currencies = Pelliq::CurrencyManager::Instance();
  if (ship == nullptr || hand == nullptr || currencies == nullptr ||
      rerollsThisBuild_ >= policy.maxRerollsPerBuild)
    return false;
  const auto hasUnits = [](const ::Shape* shape) { return Worth(*shape) == kUnitWorth; };
  const std::vector<::Shape*> placed = Drovane::Gameplay::PlacedShapes(*ship);
  if (!policy.rerollForShapes) {
    if (std::any_of(placed.begin(), placed.end(), hasUnits)) return false;
    for (const ::Shape* shape : engine::Live(hand->shapes())) {
      if (hasUnits(shape)) return false;
    }
  }
  if (currencies->GetCurrencyCount(CurrencyType::CURRENCY_COIN) < hand->RerollPrice()) return false;
  if (!TapButton("Reroll Button")) return false;
  ++rerollsThisBuild_;
  return true;
}

bool MatchAutoplayer::BuyLockPanel(GameplayManager& match) {
  Drovane::Gameplay::SpaceShip* ship = match.playerShip.get();
  const auto* currencies = Pelliq::CurrencyManager::Instance();
  if (ship == nullptr || currencies == nullptr || lockPanelsThisBuild_ >= policy.maxLockPanelsPerBuild ||
      match.CurrentRound() % std::max(1, policy.lockPanelEveryRounds) != 0)
    return false;
  if (policy.panelsOnlyForStuckShapes) {
    // Reached once nothing can be placed: a shape left in the hand is one that fits nowhere.
    const ShapeManager* hand = match.shapeManager.get();
    bool stuck = false;
    if (hand != nullptr) {
      for (const ::Shape* shape : engine::Live(hand->shapes()))
        stuck = stuck || !engine::Live(shape->shapeCells()).empty();
    }
    if (!stuck) return false;
  }
  const auto coins = static_cast<double>(currencies->GetCurrencyCount(CurrencyType::CURRENCY_COIN));
  std::vector<CellsUnlocker*> open;
  for (CellsUnlocker* unlocker : ship->gameObject().GetComponentsInChildren<CellsUnlocker>()) {
    if (static_cast<double>(unlocker->Cost) <= coins) open.push_back(unlocker);
  }
  if (open.empty()) return false;
  const CellsUnlocker* cheapest =
      *std::min_element(open.begin(), open.end(),
                        [](const CellsUnlocker* a, const CellsUnlocker* b) { return a->Cost < b->Cost; });
  input_->Tap(0, ScriptedMoves::ScreenPoint(world(), cheapest->transform().position()));
  ++lockPanelsThisBuild_;
  return true;
}

// The battle is fought by what was built and the drones it launches: it runs until a mothership
// falls or its time is up.
void MatchAutoplayer::Battle(GameplayManager& match) {
  if (!match.IsBattleRunning()) return;
  if (battleRound_ != match.CurrentRound()) {
    battleRound_ = match.CurrentRound();
    battleStartedAt_ = world().time().time();
    engine::Log::Info("Autoplayer: round {} battle under way", battleRound_);
  }
  if (world().time().time() < battleStartedAt_ + policy.releaseAfterSeconds) return;
  if (LaunchDrones())
    busyUntil_ = std::max(input_->nextEventFrame(), world().time().frameCount() + 1) + policy.cardTapFrames;
}

bool MatchAutoplayer::LaunchDrones() {
  using Drovane::Gameplay::PlayerUnitSpawner;
  const PlayerUnitSpawner* producer = PlayerUnitSpawner::Instance();
  if (producer == nullptr) return false;
  for (const Drovane::Gameplay::SpawnData& data : producer->SpawnDatas()) {
    const Drovane::Gameplay::UICardHolder* card = data.CardHolder.get();
    if (card == nullptr || data.Drone == nullptr || !card->gameObject().activeInHierarchy()) continue;
    const int cap = producer->DronePopCap(data.Drone->DroneID()).value_or(1);
    const int formation = std::max(1, std::min(data.Drone->definition.MaxDronePerFormation, cap));
    if (data.SpawnCount < formation) continue;
    const auto* rect = card->gameObject().GetComponent<engine::ui::RectTransform>();
    if (rect == nullptr) continue;
    const engine::CanvasRect area = rect->canvasRect();
    const engine::Vec2 centre{area.x + area.width / 2.0f, area.y + area.height / 2.0f};
    engine::Log::Info("Autoplayer: round {} taps the card of drone {} ({} waiting)", battleRound_,
                      data.Drone->DroneID(), data.SpawnCount);
    // Every other tap comes as the window's mouse would (finger 0 in window pixels), the rest as
    // a second finger of a touch screen.
    if (cardTaps_++ % 2 == 0) {
      input_->Tap(0, input_->touch().CanvasToScreen(centre));
    } else {
      input_->Tap(1, centre, engine::TouchSpace::Canvas);
    }
    return true;
  }
  return false;
}

bool MatchAutoplayer::TapButton(const std::string& name) {
  const engine::ui::Button* button = FindInScenes<engine::ui::Button>(world(), name);
  if (button == nullptr || !button->gameObject().activeInHierarchy()) return false;
  const auto* rect = button->gameObject().GetComponent<engine::ui::RectTransform>();
  if (rect == nullptr) return false;
  const engine::CanvasRect area = rect->canvasRect();
  input_->Tap(0, {area.x + area.width / 2.0f, area.y + area.height / 2.0f}, engine::TouchSpace::Canvas);
  return true;
}

// Among the match's own lines, wherever the run sends those.
void MatchAutoplayer::Say(const std::string& line) {
  if (Replays::MatchCommentary* commentary = Replays::MatchCommentary::Instance()) commentary->Say(line);
}

void MatchAutoplayer::Settle() {
  busyUntil_ = std::max(input_->nextEventFrame(), world().time().frameCount() + 1) + settleFrames;
}

bool MatchAutoplayer::ApplyDeck() {
  if (chosenDeck.empty()) {
    deckApplied_ = true;
    return true;
  }
  const auto* registry = Helper::SOReferenceProvider::Instance();
  const Drovane::ShapesDBSO* shapes = registry != nullptr ? registry->ShapesDB() : nullptr;
  if (shapes == nullptr) return false;
  const Drovane::DeckCatalogue catalogue = shapes->GetDeckCatalogue();
  auto& record = Pelliq::GameDataManager::GetInstance().PlayerData();
  for (const std::int32_t id : chosenDeck) {
    // The command line checked the ids against the content; a catalogue that differs is a fault.
    if (!catalogue.Has(id)) {
      engine::Log::Error("Autoplayer: module {} of the chosen deck is not in the catalogue; the deck stays",
                         id);
      deckApplied_ = true;
      return true;
    }
  }
  record.PlayerDeck = chosenDeck;
  for (const std::int32_t id : chosenDeck) {
    if (!Drovane::ModuleDeck::IsUnlocked(record, id)) record.UnlockedModules.push_back(id);
  }
  engine::Log::Info("Autoplayer: deck set to {}", fmt::join(chosenDeck, ","));
  deckApplied_ = true;
  return true;
}

}  // namespace Kelvora
