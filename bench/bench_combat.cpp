// A combat frame at the game's geometry: the real headless application boots (content, registry,
// save record), opens the match scene, puts two of the shipped barrage launchers and two lasers
// on each side's grid and starts its first battle with 100, 250 or 500 drones of the shipped
// catalogue, half a side, between the two motherships where the match scene puts them, and four
// carriers per drone in flight. Drones and motherships get a health no battle can
// spend, so the count stays put; the enemy's scripted waves are switched off for the same reason.
// Each frame the drones' own shots fly with the carriers the benchmark tops up: straight pellets
// from a drone of one side at a drone of the other, taken from the weapon catalogue's pool as the
// shooters take them.
//
// Timed: the whole frame (the top-up, then World::Step: the drone ticks with their avoidance
// rays, the carriers' updates, the physics' fixed step with its trigger delivery, late updates,
// routines; rendering is off as in every headless run). In the same run, in blocks between the
// frames, the physics step alone on the same world (PhysicsWorld::Simulate of one frame, no game
// updates). Counters:
//   frame_ms, physics_ms   medians of the two;
//   frame/physics          their ratio;
//   allocations/frame      heap allocations in the timed frames after the warm-up;
//   carriers               carriers in flight (all kinds), sampled after the frames.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <any>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/ScratchDataFolder.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Application.h"
#include "engine/pool/ObjectPool.h"
#include "game/build/Shape.h"
#include "game/build/ShapesDBSO.h"
#include "game/build/grid/GridGenerator.h"
#include "game/combat/DroneDB.h"
#include "game/combat/DroneShip.h"
#include "game/combat/Projectile2D.h"
#include "game/combat/WeaponsDB.h"
#include "game/core/EventController.h"
#include "game/core/EventID.h"
#include "game/core/SOReferenceProvider.h"
#include "game/core/SharedTypes.h"
#include "game/match/GameplayManager.h"
#include "game/opponent/EnemyAI.h"
#include "game/production/EnemySpawner.h"
#include "game/save/GameDataManager.h"
#include "game/scenes/Scenes.h"
#include "game/ship/ShipHealthHandler.h"
#include "game/ship/SpaceShip.h"

namespace {

using Kelvora::FactionType;
using Kelvora::Drovane::Gameplay::DroneShip;

using Kelvora::Drovane::Gameplay::SpaceShip;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kCarriersPerDrone = 4;
constexpr float kEndless = 1.0e12f;
// Twenty seconds: the drones reach their targets, and the pools of carriers and hit effects grow
// to what a battle of this size keeps in use.
constexpr int kWarmUpFrames = 1200;
// Frames and physics steps alternate in blocks, so a change in the machine's load meets both.
constexpr int kBlock = 10;
constexpr int kFramesMeasured = 400;
constexpr const char* kBenchCarrier = "pellet";

void Immortal(ShipHealthHandler* health) {
  if (health == nullptr) return;
  health->SetMaxHealth(kEndless);
  health->SetCurrentHealth(kEndless);
}

// A small generator of its own, so the benchmark's choices leave the game's shared one alone.
struct Lcg {
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  std::size_t Below(std::size_t n) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::size_t>((state >> 33) % n);
  }
};

class Battle {
 public:
  explicit Battle(int drones) : app_(Options()) {
    Kelvora::Pelliq::GameDataManager::ResetInstance();
    engine::Random::Seed(1);
    engine::World& world = app_.world();
    Kelvora::RegisterScenes(world.scenes());
    world.scenes().LoadScene(static_cast<int>(Kelvora::ESceneIndex::EInitScene));
    StepUntil(
        [&] { return world.scenes().FindByBuildIndex(static_cast<int>(Kelvora::ESceneIndex::EMainMenu)); },
        "the main menu never opened");
    // What PLAY on the main menu asks for.
    EventController::TriggerEvent(EventID::EVENT_LOAD_SCENE_REQUEST,
                                  std::any(Kelvora::ESceneIndex::EGameScene));
    StepUntil([] { return GameplayManager::Instance() != nullptr; }, "the match scene never opened");
    match_ = GameplayManager::Instance();
    match_->settings.battlePhaseDuration = kEndless;
    player_ = match_->playerShip.get();
    enemy_ = match_->enemyShip.get();
    if (player_ == nullptr || enemy_ == nullptr) throw std::runtime_error("the match has no motherships");
    StepUntil([&] { return match_->CurrentPhase() == Kelvora::GameplayPhases::Build; },
              "no build phase began");
    // The measured fight is the weapons' alone: neither a replayed record nor the scripted
    // waves (both set up when the match started) take part.
    const engine::Scene& scene = match_->gameObject().scene();
    for (std::size_t i = 0; i < scene.rootCount(); ++i) {
      if (auto* opponent = scene.GetRoot(i).GetComponent<Kelvora::Drovane::Gameplay::EnemyAI>())
        opponent->SetEnabled(false);
    }
    if (auto* waves = enemy_->GetComponent<Kelvora::Drovane::Gameplay::EnemySpawner>())
      waves->SetEnabled(false);
    PlaceWeapons(*player_, FactionType::Player);
    PlaceWeapons(*enemy_, FactionType::Enemy);
    match_->SetPlayerReady();
    match_->SetEnemyReady();
    StepUntil([&] { return match_->IsBattleRunning(); }, "the battle never began");
    Immortal(player_->HealthHandler());
    Immortal(enemy_->HealthHandler());

    const auto* registry = Kelvora::Helper::SOReferenceProvider::Instance();
    weapons_ = registry->WeaponsDB();
    carrier_ = weapons_ != nullptr ? weapons_->GetProjectile(kBenchCarrier) : nullptr;
    const Kelvora::Drovane::DroneDB* catalogue = registry->DronesDB();
    if (carrier_ == nullptr || catalogue == nullptr || catalogue->Drones().empty())
      throw std::runtime_error("the content has no drones or no pellet carrier");
    Spawn(*catalogue, drones / 2, *player_, *enemy_, FactionType::Player, playerDrones_);
    Spawn(*catalogue, drones - drones / 2, *enemy_, *player_, FactionType::Enemy, enemyDrones_);
    inFlight_.reserve(static_cast<std::size_t>(drones * kCarriersPerDrone));
    target_ = drones * kCarriersPerDrone;
    physics_ = world.GetSubsystem<engine::PhysicsWorld>();
  }
  ~Battle() { Kelvora::Pelliq::GameDataManager::ResetInstance(); }
  Battle(const Battle&) = delete;
  Battle& operator=(const Battle&) = delete;

  void Frame() {
    TopUpCarriers();
    app_.world().Step(kFrame);
  }
  void PhysicsStep() { physics_->Simulate(kFrame); }

  bool Running() const { return match_->IsBattleRunning(); }

  // Every carrier in flight, whoever fired it.
  int CarriersInFlight() {
    engine::ObjectPool& pool = engine::ObjectPool::Of(app_.world());
    int count = 0;
    for (const auto& each : weapons_->Projectiles())
      count += pool.ActiveCount(*weapons_->GetProjectile(each.id));
    for (const auto& each : weapons_->Missiles()) count += pool.ActiveCount(*weapons_->GetMissile(each.id));
    for (const auto& each : weapons_->Waves()) count += pool.ActiveCount(*weapons_->GetWave(each.id));
    return count;
  }

 private:
  static engine::ApplicationOptions Options() {
    engine::ApplicationOptions options;
    options.headless = true;
    options.frameStep = kFrame;
    return options;
  }

  template <class Condition>
  void StepUntil(Condition condition, const char* failure) {
    for (int frame = 0; frame < 60 * 120; ++frame) {
      if (condition()) return;
      app_.world().Step(kFrame);
    }
    throw std::runtime_error(failure);
  }

  // Rows across the field in front of the side's spawn point, the catalogue's types in turn,
  // each facing the other mothership as the spawner turns its drones.
  void Spawn(const Kelvora::Drovane::DroneDB& catalogue, int count, SpaceShip& own, SpaceShip& other,
             FactionType side, std::vector<DroneShip*>& into) {
    const engine::GameObject* point = own.droneSpawnPoint.get();
    const engine::Vec3 origin = point != nullptr ? point->transform().position() : own.transform().position();
    const engine::Vec3 aim = other.transform().position();
    const float forward = aim.y > origin.y ? 1.0f : -1.0f;
    constexpr int kPerRow = 16;
    constexpr float kSpacing = 0.7f;
    engine::Scene& scene = match_->gameObject().scene();
    const auto& templates = catalogue.Drones();
    for (int i = 0; i < count; ++i) {
      const int column = i % kPerRow;
      const int row = i / kPerRow;
      const engine::Vec3 at{(static_cast<float>(column) - (kPerRow - 1) / 2.0f) * kSpacing,
                            origin.y - forward * static_cast<float>(row) * kSpacing * 0.5f, 0.0f};
      const auto& type = templates[static_cast<std::size_t>(i) % templates.size()];
      DroneShip& drone = type.prefab.Instantiate(scene, at);
      drone.transform().SetLocalRotation(std::atan2(aim.y - at.y, aim.x - at.x) * 57.29578f);
      drone.Init(side, 1);
      Immortal(drone.healthHandler.get());
      into.push_back(&drone);
    }
  }

  // The shipped barrage launcher and laser, two of each, on the side's grid: their missiles and
  // beams join the drones' carriers in every frame.
  void PlaceWeapons(SpaceShip& ship, FactionType side) {
    const auto* registry = Kelvora::Helper::SOReferenceProvider::Instance();
    const GridGenerator* grid = ship.gridGenerator.get();
    if (registry == nullptr || registry->ShapesDB() == nullptr || grid == nullptr)
      throw std::runtime_error("no shape catalogue or grid for the weapons");
    engine::Scene& scene = match_->gameObject().scene();
    int placed = 0;
    for (const Kelvora::Drovane::ShapeTemplate& shape : registry->ShapesDB()->GetAllShapes()) {
      const std::string_view kind = shape.definition.module.values->Kind();
      if (kind != "Barrage" && kind != "Laser") continue;
      for (int copy = 0; copy < 2; ++copy) {
        for (int row = 1; row < grid->rows; ++row) {
          ::Shape& made = shape.prefab.Instantiate(scene);
          made.Init(side, 1);
          made.MoveFirstSquareTo(grid->GetCellAt(row, 1 + 3 * copy)->transform().position());
          made.PlaceShapeOnShip(&ship);
          if (made.IsPlaced()) {
            ++placed;
            break;
          }
          engine::Destroy(made.gameObject());
        }
      }
    }
    if (placed != 4) throw std::runtime_error("the weapons did not fit on the grid");
  }

  // Launches pellets from drones of one side at drones of the other until the benchmark's own
  // carriers number four a drone again.
  void TopUpCarriers() {
    std::erase_if(inFlight_, [](const engine::Ref<Projectile2D>& shot) {
      const Projectile2D* alive = shot.get();
      return alive == nullptr || alive->TargetFaction() == FactionType::Null;
    });
    engine::ObjectPool& pool = engine::ObjectPool::Of(app_.world());
    while (static_cast<int>(inFlight_.size()) < target_) {
      const bool fromPlayer = (inFlight_.size() & 1u) == 0;
      const std::vector<DroneShip*>& shooters = fromPlayer ? playerDrones_ : enemyDrones_;
      const std::vector<DroneShip*>& targets = fromPlayer ? enemyDrones_ : playerDrones_;
      DroneShip& shooter = *shooters[random_.Below(shooters.size())];
      DroneShip& target = *targets[random_.Below(targets.size())];
      const engine::Vec3 from = shooter.ProjectileSpawnPoint().position();
      const engine::Vec3 to = target.transform().position();
      const float angle = std::atan2(to.y - from.y, to.x - from.x) * 57.29578f;
      Projectile2D& shot = pool.Take(*carrier_, from, angle);
      shot.Homing = false;
      shot.Damage = 1.0f;
      shot.SetTarget(target.healthHandler.get(), {});
      shot.lastMoveDir = shot.transform().right();
      inFlight_.emplace_back(&shot);
    }
  }

  kelvora_bench::ScratchDataFolder data_;
  engine::Application app_;
  GameplayManager* match_ = nullptr;
  SpaceShip* player_ = nullptr;
  SpaceShip* enemy_ = nullptr;
  engine::PhysicsWorld* physics_ = nullptr;
  const Kelvora::Drovane::WeaponsDB* weapons_ = nullptr;
  const engine::Prefab<Projectile2D>* carrier_ = nullptr;
  std::vector<DroneShip*> playerDrones_;
  std::vector<DroneShip*> enemyDrones_;
  std::vector<engine::Ref<Projectile2D>> inFlight_;
  int target_ = 0;
  Lcg random_;
};

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

void BM_CombatFrame(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Battle battle(static_cast<int>(state.range(0)));
  for (int i = 0; i < kWarmUpFrames; ++i) battle.Frame();

  std::vector<double> frames;
  std::vector<double> steps;
  frames.reserve(kFramesMeasured);
  steps.reserve(kFramesMeasured);
  std::uint64_t allocations = 0;
  int framesRun = 0;
  for (auto _ : state) {
    const std::uint64_t before = bench::AllocationCount();
    const auto start = Clock::now();
    battle.Frame();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    allocations += bench::AllocationCount() - before;
    frames.push_back(seconds);
    state.SetIterationTime(seconds);
    ++framesRun;
    if (framesRun % kBlock == 0) {
      for (int i = 0; i < kBlock; ++i) {
        const auto physicsStart = Clock::now();
        battle.PhysicsStep();
        steps.push_back(std::chrono::duration<double>(Clock::now() - physicsStart).count());
      }
    }
  }
  if (!battle.Running()) state.SkipWithError("the battle ended during the measurement");
  const double frame = Median(frames);
  const double step = Median(steps);
  state.counters["frame_ms"] = benchmark::Counter(frame * 1e3);
  state.counters["physics_ms"] = benchmark::Counter(step * 1e3);
  state.counters["frame/physics"] = benchmark::Counter(step > 0.0 ? frame / step : 0.0);
  state.counters["allocations/frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(std::max(framesRun, 1)));
  state.counters["carriers"] = benchmark::Counter(battle.CarriersInFlight());
}
BENCHMARK(BM_CombatFrame)
    ->Arg(100)
    ->Arg(250)
    ->Arg(500)
    ->Iterations(kFramesMeasured)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
