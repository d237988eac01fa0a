#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Connection.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/pool/ObjectPool.h"
#include "game/combat/DroneDB.h"
#include "game/combat/DroneShip.h"
#include "game/combat/WeaponDefinition.h"
#include "game/combat/WeaponsDB.h"
#include "game/core/EventController.h"
#include "game/core/EventSubscription.h"
#include "game/core/SOReferenceProvider.h"
#include "game/core/SharedTypes.h"
#include "game/match/GameplayManager.h"
#include "game/meta/CurrencyUpdateData.h"
#include "game/ship/ShipHealthHandler.h"
#include "game/ship/SpaceShip.h"
#include "tests/game/shell/BootWorld.h"

namespace {

using Kelvora::CurrencyType;
using Kelvora::ESceneIndex;
using Kelvora::FactionType;
using Kelvora::GameplayPhases;
using Kelvora::Drovane::CarrierKind;
using Kelvora::Drovane::DroneTemplate;
using Kelvora::Drovane::WeaponsDB;
using Kelvora::Drovane::Gameplay::DroneShip;
using Kelvora::Drovane::Gameplay::SpaceShip;
using kelvora_test::BootWorld;

constexpr int kFramesPerSecond = 60;
// The player's formations: from some seconds into the battle, one every few seconds, each a row
// of drones of the next type of the catalogue, at the level a new player's unit modules give.
constexpr int kFirstRelease = 8 * kFramesPerSecond;
constexpr int kReleaseEvery = 3 * kFramesPerSecond;
constexpr int kReleases = 10;
constexpr int kRowSize = 3;
constexpr int kPlayerDroneLevel = 0;
// How far back a drone's path is judged when the battle ends, and the share of its cruise speed
// it must have closed on its target over that time.
constexpr int kJudgedFrames = 2 * kFramesPerSecond;
constexpr float kFairShare = 0.25f;
// Bodies this close (beyond their radii) touch.
constexpr float kTouching = 0.01f;

const char* SideName(FactionType side) {
  return side == FactionType::Player ? "player" : "enemy";
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t end = text.find('\n', from);
    lines.push_back(text.substr(from, end - from));
    if (end == std::string::npos) break;
    from = end + 1;
  }
  return lines;
}

float Distance(engine::Vec3 a, engine::Vec3 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// The first battle of a real match, played from the boot with the shipped content: the enemy's
// scripted waves against formations of every shipped drone released at the player's spawn
// point, on into the next build phase. It keeps the book of every drone and of the bus, and
// notes at every frame whether the match's registry holds exactly the live drones.
class Skirmish {
 public:
  struct Drone {
    engine::Ref<DroneShip> drone;
    FactionType side = FactionType::Null;
    int id = 0;
    int level = 0;
    int bornAt = 0;
    // Notices of its destruction.
    int deaths = 0;
    // Already destroyed when it was first met, at the end of the frame it was made in.
    bool diedUnseen = false;
    bool reached = false;
    int lastDisabledAt = -1;
    float cruise = 0.0f;  // u/s
    // Its positions over the last kJudgedFrames frames of the battle.
    std::deque<engine::Vec3> path;
    engine::Connection destroyed;
    engine::Connection hit;
  };

  explicit Skirmish(std::uint64_t seed) {
    engine::Random::Seed(seed);
    boot = std::make_unique<BootWorld>();
    subscriptions.emplace_back(EventID::EVENT_GAMEPLAY_PHASE_CHANGED,
                               Callback::Bind(this, &Skirmish::OnPhase));
    subscriptions.emplace_back(EventID::EVENT_BATTLE_ROUND_ENDED,
                               Callback::Bind(this, &Skirmish::OnRoundEnded));
    subscriptions.emplace_back(EventID::EVENT_CURRENCY_UPDATED, Callback::Bind(this, &Skirmish::OnCurrency));
  }

  // Boots, presses PLAY, then READY in the first build phase, and plays its battle into the next
  // build phase.
  void Play() {
    boot->Boot();
    boot->Tap(ESceneIndex::EMainMenu, "Play Button");
    boot->StepUntilFadedOut();
    match = GameplayManager::Instance();
    ASSERT_NE(match, nullptr);
    scene = &boot->Loaded(ESceneIndex::EGameScene);
    for (SpaceShip* ship : {match->playerShip.get(), match->enemyShip.get()}) {
      ShipHealthHandler* hull = ship->HealthHandler();
      hullHits.push_back(hull->OnDamageTaken.Connect([this, hull] {
        Note(fmt::format("hull {} {:.3f}", SideName(hull->Faction()), hull->CurrentHealth()));
      }));
    }
    ASSERT_TRUE(StepUntil([&] { return Shown("Ready Button"); }, 10 * kFramesPerSecond)) << "no build phase";
    // A new player's first build and battle each open a tutorial screen; they are read and closed.
    boot->CloseTutorial();
    boot->Tap(ESceneIndex::EGameScene, "Ready Button");
    // The opponent is ready when the build countdown runs out.
    ASSERT_TRUE(StepUntil([&] { return match->IsBattleRunning(); }, 60 * kFramesPerSecond)) << "no battle";
    boot->CloseTutorial();

    const Kelvora::Drovane::DroneDB* catalogue = Kelvora::Helper::SOReferenceProvider::Instance()->DronesDB();
    ASSERT_NE(catalogue, nullptr);
    const std::deque<DroneTemplate>& templates = catalogue->Drones();
    for (int frame = 0, released = 0; match->IsBattleRunning(); ++frame) {
      ASSERT_LT(frame, 100 * kFramesPerSecond) << "the battle outlived its time";
      if (released < kReleases && frame >= kFirstRelease && (frame - kFirstRelease) % kReleaseEvery == 0) {
        Release(templates[static_cast<std::size_t>(released) % templates.size()]);
        ++released;
      }
      Step();
    }
    // The frame the battle ended in: the drones stand where they were.
    JudgePaths();
    // What is in flight goes back with the next frame; hit effects wait out their delay.
    Step();
    for (const auto& [id, active] : CarriersOut()) {
      if (id.ends_with(" hit")) continue;
      EXPECT_EQ(active, 0) << id << " still out after the battle";
    }
    ASSERT_TRUE(StepUntil([&] { return buildAgain; }, 10 * kFramesPerSecond))
        << "no build phase after the battle";
    Step();
  }

  // Every carrier of the catalogue and its hit effect, each with the copies of it the pool has
  // handed out.
  std::vector<std::pair<std::string, int>> CarriersOut() {
    const WeaponsDB& weapons = *Kelvora::Helper::SOReferenceProvider::Instance()->WeaponsDB();
    engine::ObjectPool& pool = engine::ObjectPool::Of(boot->test.world());
    std::vector<std::pair<std::string, int>> out;
    const auto add = [&](CarrierKind kind, const std::string& id, int active) {
      out.emplace_back(id, active);
      if (const auto* effect = weapons.GetHitEffect(kind, id))
        out.emplace_back(id + " hit", pool.ActiveCount(*effect));
    };
    for (const auto& shot : weapons.Projectiles())
      add(CarrierKind::Projectile, shot.id, pool.ActiveCount(*weapons.GetProjectile(shot.id)));
    for (const auto& missile : weapons.Missiles())
      add(CarrierKind::Missile, missile.id, pool.ActiveCount(*weapons.GetMissile(missile.id)));
    for (const auto& wave : weapons.Waves())
      add(CarrierKind::Wave, wave.id, pool.ActiveCount(*weapons.GetWave(wave.id)));
    return out;
  }

  std::unique_ptr<BootWorld> boot;
  GameplayManager* match = nullptr;
  engine::Scene* scene = nullptr;
  std::deque<Drone> drones;
  // The bus events, every drone made, hit and destroyed, every hit on a hull, and each second of
  // the battle every drone's place, each with its frame.
  std::string log;
  // The first frame the registry did not hold exactly the live drones; empty when it always did.
  std::string registryFault;
  // Carriers seen in flight during the battle.
  std::set<std::string> carriersFlown;
  int unknownDeaths = 0;
  std::int64_t killCoins = 0;
  std::int64_t roundCoins = 0;

 private:
  bool StepUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
      Step();
      if (condition()) return true;
      // A tutorial screen that opens on the way is read and closed.
      boot->CloseTutorial();
    }
    return false;
  }

  void Step() {
    boot->test.Step();
    Observe();
  }

  int Frame() const { return boot->test.world().time().frameCount(); }
  bool Shown(const std::string& name) {
    const engine::GameObject* object = boot->Find(ESceneIndex::EGameScene, name);
    return object != nullptr && object->activeInHierarchy();
  }

  // A centred row of the template's drones at the player's spawn point, facing the enemy, each
  // given its offset as the player's producer gives it.
  void Release(const DroneTemplate& from) {
    const SpaceShip& ship = *match->playerShip;
    const engine::Vec3 origin = ship.droneSpawnPoint->transform().position();
    const float spacing = from.definition.DroneFormationOffset;
    for (int i = 0; i < kRowSize; ++i) {
      const float x = origin.x + spacing * (static_cast<float>(i) - static_cast<float>(kRowSize - 1) / 2.0f);
      DroneShip& drone = from.prefab.Instantiate(*scene, {x, origin.y, 0.0f}, 90.0f);
      drone.Init(FactionType::Player, kPlayerDroneLevel, 0.75f * (x - ship.transform().position().x));
    }
  }

  Drone* Find(const DroneShip* drone) {
    for (Drone& each : drones) {
      if (each.drone.get() == drone) return &each;
    }
    return nullptr;
  }

  void Observe() {
    const int frame = Frame();
    // Drones are made at the scene's root, by the waves and by Release.
    std::vector<const DroneShip*> live;
    for (std::size_t i = 0; i < scene->rootCount(); ++i) {
      DroneShip* drone = scene->GetRoot(i).GetComponent<DroneShip>();
      if (drone == nullptr) continue;
      if (Find(drone) == nullptr) Meet(*drone);
      if (!drone->IsDestroyed()) live.push_back(drone);
    }

    std::vector<const DroneShip*> listed;
    for (const auto& entry : match->Drones()) listed.push_back(dynamic_cast<const DroneShip*>(entry.get()));
    std::sort(live.begin(), live.end());
    std::sort(listed.begin(), listed.end());
    const bool duplicates = std::adjacent_find(listed.begin(), listed.end()) != listed.end();
    if ((duplicates || listed != live) && registryFault.empty()) {
      registryFault = fmt::format("frame {}: {} drones live, the registry lists {}{}", frame, live.size(),
                                  listed.size(), duplicates ? " with duplicates" : "");
    }

    if (!match->IsBattleRunning()) return;
    if (frame % kFramesPerSecond == 0) NoteField();
    for (const auto& [id, active] : CarriersOut()) {
      if (active > 0) carriersFlown.insert(id);
    }
    for (Drone& each : drones) {
      const DroneShip* drone = each.drone.get();
      if (drone == nullptr || drone->IsDestroyed()) continue;
      if (drone->HasReachedStoppingDist()) each.reached = true;
      if (drone->IsDisabled()) each.lastDisabledAt = frame;
      each.path.push_back(drone->transform().position());
      if (each.path.size() > static_cast<std::size_t>(kJudgedFrames)) each.path.pop_front();
    }
  }

  void Meet(DroneShip& drone) {
    Drone& entry = drones.emplace_back();
    entry.drone = &drone;
    entry.side = drone.Faction;
    entry.id = drone.DroneID();
    entry.level = drone.Level();
    entry.bornAt = Frame();
    entry.cruise = drone.normalSpeed * DroneShip::kNominalFrame;
    if (drone.IsDestroyed()) {
      entry.deaths = 1;
      entry.diedUnseen = true;
    }
    entry.destroyed = drone.OnDroneDestroyed.Connect([this](DroneShip& gone) { OnDroneDestroyed(gone); });
    entry.hit = drone.healthHandler->OnDamageTaken.Connect(
        [this, health = drone.healthHandler, side = entry.side, id = entry.id] {
          if (const ShipHealthHandler* hit = health.get())
            Note(fmt::format("hit {} {} {:.3f}", SideName(side), id, hit->CurrentHealth()));
        });
    const engine::Vec3 at = drone.transform().position();
    Note(fmt::format("made {} {} L{} at {:.4f},{:.4f}", SideName(entry.side), entry.id, entry.level, at.x,
                     at.y));
  }

  void OnDroneDestroyed(DroneShip& gone) {
    Drone* entry = Find(&gone);
    if (entry == nullptr) {
      ++unknownDeaths;
      return;
    }
    ++entry->deaths;
    const engine::Vec3 at = gone.transform().position();
    Note(fmt::format("destroyed {} {} at {:.4f},{:.4f}", SideName(entry->side), entry->id, at.x, at.y));
  }

  // Checks every drone alive at the battle's end. None is ever in its own way: the ray ahead
  // meets nothing, or another drone's body. And each has reached its attack distance at some
  // frame, is too young to judge, was held by a disabling hit lately, waits on another drone's
  // body in its way (its ray ahead meets one, or it presses on one ahead of it), or has closed
  // on its target by a fair share of its cruise speed over the last seconds.
  void JudgePaths() {
    auto& physics = *boot->test.world().GetSubsystem<engine::PhysicsWorld>();
    for (Drone& each : drones) {
      const DroneShip* drone = each.drone.get();
      if (drone == nullptr || drone->IsDestroyed()) continue;
      const std::string name =
          fmt::format("{} drone {} made at frame {}", SideName(each.side), each.id, each.bornAt);
      const engine::Transform& ray = drone->rayCaster->transform();
      const std::optional<engine::RaycastHit2D> hit =
          physics.Raycast(ray.position().xy(), ray.right().xy(), drone->checkDistance, drone->obstacleLayer);
      const DroneShip* ahead = hit ? hit->collider->gameObject().GetComponentInParent<DroneShip>() : nullptr;
      EXPECT_NE(ahead, drone) << name << " is in its own way";
      EXPECT_FALSE(hit && hit->collider->isTrigger()) << name << " is held by a detection area";

      if (each.reached || each.path.size() < static_cast<std::size_t>(kFramesPerSecond)) continue;
      if (each.lastDisabledAt >= 0 && Frame() - each.lastDisabledAt <= kJudgedFrames) continue;
      if ((!drone->CanMove() && ahead != nullptr) || PressesOnAnother(*drone)) continue;
      const engine::GameObject* target = drone->Target();
      const engine::Vec3 aim = target != nullptr
                                   ? target->transform().position()
                                   : GameplayManager::GetOppShip(each.side)->transform().position();
      const float seconds = static_cast<float>(each.path.size() - 1) / kFramesPerSecond;
      const float closed = Distance(each.path.front(), aim) - Distance(each.path.back(), aim);
      EXPECT_GE(closed, kFairShare * each.cruise * seconds)
          << name << " is stuck: it closed " << closed << " u on its target in the last " << seconds
          << " s, at (" << each.path.back().x << ", " << each.path.back().y << ")";
    }
  }

  // Whether the drone's body touches another drone's body on the side it flies to (its rays are
  // lines, so a drone wider than the gap between two others stands pressed against them).
  bool PressesOnAnother(const DroneShip& drone) {
    const engine::Vec3 at = drone.transform().position();
    const engine::Vec3 nose = drone.transform().right();
    for (const Drone& each : drones) {
      const DroneShip* other = each.drone.get();
      if (other == nullptr || other == &drone) continue;
      const engine::Vec3 to = other->transform().position() - at;
      const float reach = drone.circleCollider->radius() + other->circleCollider->radius() + kTouching;
      if (Distance(at, other->transform().position()) <= reach && to.x * nose.x + to.y * nose.y > 0.0f)
        return true;
    }
    return false;
  }

  void Note(const std::string& line) { log += fmt::format("{} {}\n", Frame(), line); }
  // Where every drone is.
  void NoteField() {
    std::string line = "field";
    for (const Drone& each : drones) {
      if (const DroneShip* drone = each.drone.get()) {
        const engine::Vec3 at = drone->transform().position();
        line += fmt::format(" {:.4f},{:.4f}", at.x, at.y);
      }
    }
    Note(line);
  }

  void OnPhase(const std::any& arg) {
    const auto* phase = std::any_cast<GameplayPhases>(&arg);
    if (phase == nullptr) return;
    Note(fmt::format("phase {}", static_cast<int>(*phase)));
    if (*phase == GameplayPhases::Battle) inBattle = true;
    // Announced once the field has been cleared.
    if (*phase == GameplayPhases::Build && roundEnded) buildAgain = true;
  }
  void OnRoundEnded(const std::any& arg) {
    const auto* round = std::any_cast<int>(&arg);
    if (round == nullptr) return;
    Note(fmt::format("round-ended {}", *round));
    inBattle = false;
    roundEnded = true;
  }
  void OnCurrency(const std::any& arg) {
    const auto* update = std::any_cast<Kelvora::Pelliq::CurrencyUpdateData>(&arg);
    if (update == nullptr) return;
    Note(fmt::format("currency {} {} {}", static_cast<int>(update->Type), update->ModifiedValue,
                     update->CurrentValue));
    if (update->Type != CurrencyType::CURRENCY_COIN) return;
    // The round is scored after it is announced as ended: what comes in the battle are kills.
    if (inBattle) killCoins += update->ModifiedValue;
    if (roundEnded) roundCoins += update->ModifiedValue;
  }

  bool inBattle = false;
  bool roundEnded = false;
  bool buildAgain = false;
  std::vector<engine::Connection> hullHits;
  std::vector<EventSubscription> subscriptions;
};

// Both sides fight a whole battle: every death is paid once, the registry follows the field, the
// field is empty when the next build phase begins, no drone is stuck on itself, and the same
// seed plays the same battle.
TEST(Skirmish, BothSidesFightABattleThatAddsUpAndTheSameSeedPlaysItAgain) {
  std::string firstLog;
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(::testing::Message() << "run " << run);
    Skirmish skirmish(7);
    skirmish.Play();
    if (::testing::Test::HasFatalFailure()) return;

    int enemyDeaths = 0;
    int playerDeaths = 0;
    std::int64_t owed = 0;
    const Kelvora::Drovane::DroneDB& catalogue =
        *Kelvora::Helper::SOReferenceProvider::Instance()->DronesDB();
    for (const Skirmish::Drone& drone : skirmish.drones) {
      SCOPED_TRACE(::testing::Message()
                   << SideName(drone.side) << " drone " << drone.id << " made at frame " << drone.bornAt);
      EXPECT_LE(drone.deaths, 1) << "destroyed again";
      EXPECT_FALSE(drone.diedUnseen);
      EXPECT_FALSE(drone.drone) << "left in the field";
      if (drone.deaths == 0) continue;
      if (drone.side == FactionType::Player) {
        ++playerDeaths;
        continue;
      }
      ++enemyDeaths;
      const DroneTemplate* from = catalogue.GetDroneByID(drone.id);
      ASSERT_NE(from, nullptr);
      owed += static_cast<std::int64_t>(from->definition.rewardValue.GetValueByLevel(drone.level, true));
    }
    EXPECT_GT(enemyDeaths, 0);
    EXPECT_GT(playerDeaths, 0);
    EXPECT_EQ(skirmish.unknownDeaths, 0);
    EXPECT_EQ(skirmish.killCoins, owed) << "for " << enemyDeaths << " enemy drones destroyed";

    const GameplayManager& match = *skirmish.match;
    ASSERT_TRUE(match.LastBattleRound().has_value());
    const int lead = match.PlayerScore() - match.EnemyScore();
    const Kelvora::DerivativeValue& reward = lead > 0   ? match.settings.Reward_WinBattle
                                             : lead < 0 ? match.settings.Reward_LooseBattle
                                                        : match.settings.Reward_DrawBattle;
    EXPECT_EQ(skirmish.roundCoins, static_cast<std::int64_t>(reward.GetValueByLevel(1, true)))
        << "the round's own";

    EXPECT_EQ(skirmish.registryFault, "");
    EXPECT_TRUE(match.Drones().empty());
    for (const auto& [id, active] : skirmish.CarriersOut()) EXPECT_EQ(active, 0) << id << " still out";
    // Every kind of shooter took part.
    for (const DroneTemplate& drone : catalogue.Drones())
      EXPECT_TRUE(skirmish.carriersFlown.contains(drone.definition.shooter.carrier))
          << drone.definition.shooter.carrier;

    if (run == 1) {
      firstLog = skirmish.log;
    } else {
      const std::vector<std::string> first = Lines(firstLog);
      const std::vector<std::string> again = Lines(skirmish.log);
      const auto differ = std::mismatch(first.begin(), first.end(), again.begin(), again.end());
      EXPECT_TRUE(differ.first == first.end() && differ.second == again.end())
          << "the same seed played another battle, from line " << (differ.first - first.begin()) + 1 << ": \""
          << (differ.first != first.end() ? *differ.first : "") << "\" against \""
          << (differ.second != again.end() ? *differ.second : "") << "\"";
    }
  }
}

}  // namespace
