/*
 * Runs one drone from spawn to removal. Init builds on the components Awake collected, settles
 * side, target and stats and starts the push-out; before it, ticks and contacts do nothing. Each
 * tick passes the checks for battle, disablement, obstacles and push-out, then either holds and
 * fires or flies on, while LateUpdate turns drones still on their way. Health signals disable or
 * destroy the drone, and detector contacts can swap its target. The target, its health handler,
 * its kind, the aim offset and the attack distance describe one choice and have to change
 * together.
 */
#include "game/combat/DroneShip.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SafeNumbers.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/time/Time.h"
#include "game/core/SOReferenceProvider.h"
#include "game/match/GameplayManager.h"
#include "game/meta/Talent.h"
#include "game/meta/TalentsDB.h"
#include "game/save/GameDataManager.h"
#include "game/ship/ShipHealthHandler.h"
#include "game/ship/SpaceShip.h"

namespace Kelvora::Drovane::Gameplay {
namespace {

using engine::Vec2;
using engine::Vec3;

constexpr float kRadiansToDegrees = 180.0f / 3.14159265358979323846f;
// A drone counts as facing its aim point within this angle.
constexpr float kLookAngle = 5.0f;

// Leaves z out, so drawing depth does not count: (0, 0, 5) and (3, 4, 0) are 5 apart.
float PlanarDistance(Vec3 a, Vec3 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// The drone a collider belongs to, if any.
const DroneShip* DroneOf(const engine::Collider2D& collider) {
  return collider.gameObject().GetComponentInParent<DroneShip>();
}

}  // namespace

void DroneShip::SetFormation(int maxPerFormation, float offsetX, float offsetY) {
  maxDronePerFormation_ = maxPerFormation;
  droneFormationOffset_ = offsetX;
  droneFormationOffsetY_ = offsetY;
}

engine::Transform& DroneShip::ProjectileSpawnPoint() const {
  if (engine::GameObject* point = projectileSpawnPoint.get()) return point->transform();
  return transform();
}

void DroneShip::Awake() {
  rb_ = GetComponent<engine::Rigidbody2D>();
  shootingBehaviour_ = GetComponent<DroneShootingBehaviour>();
  if (!healthHandler) healthHandler = GetComponent<ShipHealthHandler>();
  if (!circleCollider) circleCollider = GetComponent<engine::CircleCollider2D>();
  engine::CircleCollider2D* body = circleCollider.get();
  if (pushOutOnSpawn) {
    // The drone starts as a point and grows to its body during the push-out.
    if (body != nullptr) {
      // The full radius has to be saved before it is zeroed, since PushOut grows the body back to
      // this value.
      colliderRadius_ = body->radius();
      body->SetRadius(0.0f);
    }
    // Scaled in place, so this must run once per drone: a speed of 6 on a mass of 2 becomes 12,
    // and a second pass would make it 24.
    if (engine::Rigidbody2D* rigidbody = rb_.get()) pushOutSpeed *= rigidbody->mass();
  }
  // A drone with a push-out stays without collisions until the PushOut routine enables the body.
  if (body != nullptr) body->SetEnabled(!pushOutOnSpawn);
  isAttackingMotherShip_ = false;
}

void DroneShip::OnEnable() {
  if (ShipHealthHandler* health = healthHandler.get()) {
    destroyedConnection_ = health->OnShipDestroyed.Connect([this] { OnDestroyed(); });
    disabledConnection_ = health->OnShipDisabled.Connect([this](float timer) { DisableShip(timer); });
  }
  CollisionDetector2D* detector = enemyDetector.get();
  if (droneType != DroneTypes::BOMBARDER && detector != nullptr) {
    // Entering and staying lead to the same handler, because an enemy that was farther than the
    // target on entering may become the nearer one later.
    contactEnteredConnection_ =
        detector->OnContactEntered.Connect([this](engine::Collider2D& other) { OnContact(other); });
    contactStayedConnection_ =
        detector->OnContactStayed.Connect([this](engine::Collider2D& other) { OnContact(other); });
  }
}

// The callbacks capture `this`, so they are dropped here; OnEnable makes them anew.
void DroneShip::OnDisable() {
  destroyedConnection_.Reset();
  disabledConnection_.Reset();
  contactEnteredConnection_.Reset();
  contactStayedConnection_.Reset();
}

// The order matters: side and level feed the talent and stat lookups, and the signed offset has to
// be final before GetTarget turns it into a position.
void DroneShip::Init(Kelvora::FactionType faction, int level, std::optional<float> offset) {
  spawnPos_ = transform().position();
  Faction = faction;
  level_ = level;
  motherShip_ = GameplayManager::GetShip(faction);
  enemyMotherShip_ = GameplayManager::GetOppShip(faction);

  const bool enemy = faction == Kelvora::FactionType::Enemy;
  damageMultiplier_ = TalentFactor(Kelvora::TalentType::DRONE_DAMAGE);
  if (engine::SpriteRenderer* sprite = droneSprite.get()) {
    const std::string& icon = enemy ? displayIcon_enmy : displayIcon;
    if (!icon.empty()) sprite->SetSprite(icon);
    sprite->SetColor(enemy ? enemyTint : playerTint);
  }

  if (offset) {
    offsetDistance = *offset;
  } else {
    // Between 1 and the authored largest offset, whichever of the two is the larger.
    const float drawn =
        engine::Random::Shared().Range(std::min(1.0f, offsetDistance), std::max(1.0f, offsetDistance));
    // Spawns right of x = 0 keep the drawn value and the others, x = 0 included, negate it. A draw
    // of 2 at x = -3 becomes -2, which the flip for enemies turns back into 2. An offset passed in
    // skips this step but not the flip.
    offsetDistance = spawnPos_.x > 0.0f ? drawn : -drawn;
  }
  // Enemies fly the other way, so the same sign puts them on the other side of their line.
  if (enemy) offsetDistance = -offsetDistance;

  GetTarget();
  if (GameplayManager* match = GameplayManager::Instance()) match->RegisterDrone(this);
  UpdateStats();
  // Starts the first interval now, so the first shot comes no sooner than one full fireInterval_
  // after Init.
  lastFiredTime_ = time().realtimeSinceStartup();
  initialised_ = true;
  // Started after the target and stats are set, because the routine flies at target_ and blends
  // towards the normalSpeed that UpdateStats has scaled.
  if (pushOutOnSpawn) StartRoutine(PushOut());
  if (DroneShootingBehaviour* shooter = shootingBehaviour_.get()) shooter->Init(level);
}

// The two sides read different sources: the player's factor is the value stored in the record, the
// enemy's is looked up in the catalogue at a level derived from the player's. Missing data is
// logged and gives the neutral factor 1.
float DroneShip::TalentFactor(Kelvora::TalentType type) const {
  const SaveSystem::UserDataBlob& record = Pelliq::GameDataManager::GetInstance().PlayerData();
  const auto index = static_cast<std::size_t>(type);
  if (Faction != Kelvora::FactionType::Enemy) {
    if (index < record.TalentValues.size()) return record.TalentValues[index];
    engine::Log::Error("DroneShip: the player record has no {} talent value; using 1", TalentTypeName(type));
    return 1.0f;
  }
  const Helper::SOReferenceProvider* registry = Helper::SOReferenceProvider::Instance();
  const Talent* talent = registry != nullptr && registry->TalentsDB() != nullptr
                             ? registry->TalentsDB()->GetTalentByType(type)
                             : nullptr;
  if (talent == nullptr) {
    engine::Log::Error("DroneShip: no {} talent in the catalogue; using 1", TalentTypeName(type));
    return 1.0f;
  }
  // The enemy's level follows the player's: level 3 with a modifier of -1 reads the talent at 2,
  // and level 1 with -4 is held at 0. A level missing from the record counts as 1.
  const int playerLevel = index < record.TalentLevels.size() ? record.TalentLevels[index] : 1;
  // Never -1, which would mean the talent's current level.
  return talent->GetValue(std::max(0, engine::SaturatingAdd(playerLevel, record.CurrentBotLevelMod)));
}

// Resets the choice to the enemy mothership, both at Init and when a later target has vanished.
// Without a mothership the target stays empty and the offset is zero.
void DroneShip::GetTarget() {
  SpaceShip* enemyShip = enemyMotherShip_.get();
  target_ = enemyShip != nullptr ? &enemyShip->gameObject() : nullptr;
  targetHealthHandler_ = enemyShip != nullptr ? enemyShip->HealthHandler() : nullptr;
  isTargetingMotherShip_ = true;
  offsetPos_ = {};
  if (enemyShip != nullptr) {
    // Measured from the spawn and not from the current position, so choosing the mothership again
    // gives the same line of approach. With d = (0, 10) and an offset of 2 the result is (2, 0).
    const Vec3 d = enemyShip->transform().position() - spawnPos_;
    const float length = std::hypot(d.x, d.y);
    // Beside the mothership, to the right of the line of approach for a positive offset.
    if (length > 1e-5f) offsetPos_ = Vec3{d.y / length, -d.x / length, 0.0f} * offsetDistance;
  }
  UpdateAttackDistance();
}

// Has to follow every change of isTargetingMotherShip_, or the drone would stop at the distance
// meant for the other kind of target.
void DroneShip::UpdateAttackDistance() {
  attackDistance_ =
      (isTargetingMotherShip_ ? MotherShipAttackDistance : AttackDistance).GetValueByLevel(level_, false);
}

void DroneShip::UpdateStats() {
  const SpaceShip* own = motherShip_.get();
  // Multiplies the authored speed in place, so UpdateStats may run only once per drone; a second
  // call would apply the ship's multiplier twice.
  normalSpeed *= own != nullptr ? own->MoveSpeedMultiplier() : 1.0f;
  if (ShipHealthHandler* health = healthHandler.get()) {
    health->SetMaxHealth(MaxHP.GetValueByLevel(level_, true));
    // The floor of 1 means this factor can raise health but not lower it: 1.2 is passed on as it
    // is, 0.8 as 1.
    health->Init(Faction, std::max(TalentFactor(Kelvora::TalentType::DRONE_HP), 1.0f));
  }
  // An authored 2 shots per second with a ship multiplier of 1.5 gives a rate of 3 and so an
  // interval of about 0.33 s.
  const float rate =
      fireRatePerSecond.GetValueByLevel(level_, false) * (own != nullptr ? own->FireRateMultiplier() : 1.0f);
  // A rate that is not positive never fires (the catalogue refuses one).
  fireInterval_ = rate > 0.0f ? 1.0f / rate : std::numeric_limits<float>::infinity();
  UpdateAttackDistance();
}

// Ship multiplier, level value and talent factor multiply: 1.5 x 10 x 1.2 = 18. The argument's
// type picks the overload, so an int would select the unrounded display value instead.
float DroneShip::GetDamage(bool isMotherShip) const {
  const SpaceShip* own = motherShip_.get();
  const float shipMultiplier = own != nullptr ? own->DamageMultiplier() : 1.0f;
  return shipMultiplier * (isMotherShip ? DamageMothership : Damage).GetValueByLevel(level_, true) *
         damageMultiplier_;
}

// A drone without a health handler counts as dead, so it neither flies nor can be disabled.
bool DroneShip::IsAlive() const {
  const ShipHealthHandler* health = healthHandler.get();
  return health != nullptr && health->CurrentHealth() > 0.0f;
}

// Without a target this is the drone's own position, which leaves no direction: TurnTowardsAim
// then does nothing and IsLookingAtTarget answers true.
Vec3 DroneShip::AimPoint() const {
  const engine::GameObject* target = target_.get();
  return target != nullptr ? target->transform().position() + offsetPos_ : transform().position();
}

bool DroneShip::CanFight() const {
  const GameplayManager* match = GameplayManager::Instance();
  if (match == nullptr || !match->IsBattleRunning() || GameplayManager::IsGamePaused()) return false;
  // The tutorial overlay stops the clock without pausing the match.
  if (time().timeScale() <= 0.0f) return false;
  const SpaceShip* own = motherShip_.get();
  const SpaceShip* other = enemyMotherShip_.get();
  return own != nullptr && other != nullptr && own->HP() > 0.0f && other->HP() > 0.0f;
}

void DroneShip::CustomUpdate(float deltaTime) {
  if (!initialised_) return;
  // Comes before the disable countdown, so a pause does not use up any of the disable time.
  if (!CanFight()) {
    SetVelocity({});
    return;
  }
  if (isDisabled_) {
    SetVelocity({});
    disableTimer_ -= deltaTime;
    if (disableTimer_ <= 0.0f) {
      // DisableShip made the body kinematic. It is released here, and the next tick makes it
      // kinematic again if the drone is within attack distance.
      SetKinematic(false);
      isDisabled_ = false;
      if (engine::FeedbackPlayer* feedback = feedback_disabled.get()) feedback->Stop();
    }
    return;
  }
  // The rays run on every second tick, not on the first.
  if (checkForFreeSpace_) CheckFreeSpace();
  checkForFreeSpace_ = !checkForFreeSpace_;
  // The PushOut routine sets the course in this phase, but the rays above have already run, so a
  // drone ahead still holds it back through canMove_. Clearing the flag lets LateUpdate go on
  // turning the drone.
  if (isPushingOut_) {
    hasReachedStoppingDist_ = false;
    return;
  }
  if (!target_) GetTarget();
  const engine::GameObject* target = target_.get();
  if (target == nullptr) return;

  // Measured to the target itself and not to the aim point beside it; being exactly at the limit
  // counts as reached.
  hasReachedStoppingDist_ =
      PlanarDistance(transform().position(), target->transform().position()) <= attackDistance_;
  if (hasReachedStoppingDist_) {
    // A kinematic body is not pushed by contacts, so a holding drone keeps its place. It would
    // still drift with its last velocity, hence the zero on the next line.
    SetKinematic(true);
    SetVelocity({});
    if (CanAttack()) {
      lastFiredTime_ = time().realtimeSinceStartup();
      // Set before Fire, which reads it for the shot's damage. From here on OnContact ignores
      // contacts unless canDisengageMotherShip is set.
      if (isTargetingMotherShip_) isAttackingMotherShip_ = true;
      Fire();
    }
    TurnTowardsAim(deltaTime);
  } else {
    SetKinematic(false);
    MoveTowardsTarget(normalSpeed);
  }
}

void DroneShip::LateUpdate() {
  if (!initialised_) return;
  // CustomUpdate turns the drones that have arrived and this turns the rest, so no drone turns
  // twice in a frame.
  if (!hasReachedStoppingDist_ && target_) TurnTowardsAim(time().deltaTime());
}

bool DroneShip::CanAttack() const {
  if (isDisabled_) return false;
  // Waiting to face the aim point does not restart the interval. With a last shot at 10.0 s and an
  // interval of 0.5 s, a drone that comes to face its aim at 10.8 s may fire at once.
  return time().realtimeSinceStartup() - lastFiredTime_ >= static_cast<double>(fireInterval_) &&
         IsLookingAtTarget();
}

bool DroneShip::IsLookingAtTarget() const {
  const Vec3 nose = transform().right();
  const Vec3 position = transform().position();
  const Vec3 aim = AimPoint();
  const Vec2 toAim{aim.x - position.x, aim.y - position.y};
  const float lengths = std::hypot(nose.x, nose.y) * toAim.Length();
  // On top of its aim point the drone has no direction to compare, and the division below would be
  // by zero.
  if (lengths < 1e-15f) return true;
  // Rounding can push the quotient just past 1, where acos gives no number. A nose of (1, 0) and
  // an aim at (10, 1) are about 5.7 degrees apart and fail the test; (10, 0.5) is about 2.9 and
  // passes.
  const float cosine = std::clamp((nose.x * toAim.x + nose.y * toAim.y) / lengths, -1.0f, 1.0f);
  return std::acos(cosine) * kRadiansToDegrees < kLookAngle;
}

void DroneShip::Fire() {
  if (isDisabled_) return;
  if (DroneShootingBehaviour* shooter = shootingBehaviour_.get())
    shooter->Fire(targetHealthHandler_.get(), offsetPos_, GetDamage(isAttackingMotherShip_));
}

void DroneShip::MoveTowardsTarget(float speed) {
  if (!canMove_ || isDisabled_ || !target_ || !IsAlive()) return;
  // A drone that does not face its aim point yet keeps its velocity while it turns.
  if (!IsLookingAtTarget()) return;
  const Vec3 position = transform().position();
  const Vec3 aim = AimPoint();
  const Vec2 toAim{aim.x - position.x, aim.y - position.y};
  const float length = toAim.Length();
  const Vec2 direction = length > 1e-5f ? toAim * (1.0f / length) : Vec2{};
  // This is a velocity, so no frame time goes in: a speed of 120 is 2 units per second. At the aim
  // point the direction is zero and the drone stops.
  SetVelocity(direction * (speed * kNominalFrame));
}

void DroneShip::TurnTowardsAim(float deltaTime) {
  const Vec3 position = transform().position();
  const Vec3 aim = AimPoint();
  const float dx = aim.x - position.x;
  const float dy = aim.y - position.y;
  if (dx == 0.0f && dy == 0.0f) return;
  // Counted from the positive x axis, which matches the right axis that IsLookingAtTarget takes as
  // the nose.
  const float facing = std::atan2(dy, dx) * kRadiansToDegrees;
  const float current = transform().rotation();
  // Rotations are single angles here: the shortest arc, with the factor held to [0, 1].
  const float arc = std::remainder(facing - current, 360.0f);
  // A turn from 350 to 10 has an arc of 20, not -340. With a rotationSpeed of 5 and a frame of 0.1
  // s the factor is 0.5, so the new angle is 360. The cap at 1 keeps a long frame from
  // overshooting.
  const float factor = std::clamp(rotationSpeed * deltaTime, 0.0f, 1.0f);
  transform().SetRotation(current + arc * factor);
}

void DroneShip::CheckFreeSpace() {
  engine::PhysicsWorld* physics = world().GetSubsystem<engine::PhysicsWorld>();
  const engine::GameObject* front = rayCaster.get();
  if (physics == nullptr || front == nullptr) return;
  // What the ray from `caster` meets: nothing (the drone's own body is never in its way), a
  // drone, or something else (null).
  const auto cast = [&](const engine::GameObject& caster) -> std::optional<const DroneShip*> {
    const engine::Transform& from = caster.transform();
    const std::optional<engine::RaycastHit2D> hit =
        physics->Raycast(from.position().xy(), from.right().xy(), checkDistance, obstacleLayer);
    if (!hit || hit->collider == nullptr) return std::nullopt;
    const DroneShip* drone = DroneOf(*hit->collider);
    if (drone == this) return std::nullopt;
    return drone;
  };

  const std::optional<const DroneShip*> ahead = cast(*front);
  if (!ahead) {
    canMove_ = true;
    return;
  }
  // Something other than a drone leaves canMove_ as it was.
  if (*ahead == nullptr) return;

  // Stops MoveTowardsTarget from overwriting the sideways velocity set below, in this tick and in
  // the next one, which casts no rays.
  canMove_ = false;
  // Slide along the free side until the way ahead is clear.
  for (const engine::Ref<engine::GameObject>* side : {&rayCaster_left, &rayCaster_right}) {
    const engine::GameObject* caster = side->get();
    // A side is free only if its ray meets nothing at all.
    if (caster == nullptr || cast(*caster)) continue;
    const Vec3 axis = caster->transform().right();
    // Dividing by the axis length makes the slide exactly as fast as normal flight.
    SetVelocity(Vec2{axis.x, axis.y} * (normalSpeed * kNominalFrame / std::hypot(axis.x, axis.y)));
    return;
  }
  // Both sides are blocked or have no caster, so the drone waits for a later check.
  SetVelocity({});
}

void DroneShip::OnContact(engine::Collider2D& other) {
  if (!initialised_ || isPushingOut_) return;
  if (!canDisengageMotherShip && isAttackingMotherShip_) return;
  // Looks only at the collider's own object, so another drone's detector area, which sits on a
  // child, is not taken for the drone itself.
  ShipHealthHandler* handler = other.gameObject().GetComponent<ShipHealthHandler>();
  if (handler == nullptr || handler->Faction() != GameplayManager::GetOppFaction(Faction)) return;

  // A target gone since the last tick is the enemy mothership again, with the offset of the
  // spawn, before anything is compared with it.
  if (!target_) GetTarget();
  const Vec3 position = transform().position();
  const engine::GameObject* target = target_.get();
  const float current = target != nullptr ? PlanarDistance(position, target->transform().position())
                                          : std::numeric_limits<float>::infinity();
  const float candidate = PlanarDistance(position, handler->transform().position());
  const bool wasTargetingMotherShip = isTargetingMotherShip_;
  // A tie keeps the present target: with the target 4 away, an enemy at 3 replaces it and one at 4
  // does not.
  if (candidate < current) {
    target_ = &handler->gameObject();
    targetHealthHandler_ = handler;
    isTargetingMotherShip_ = handler->GetComponent<SpaceShip>() != nullptr;
    // A mothership keeps the offset beside it; a drone is aimed at dead centre.
    if (!isTargetingMotherShip_) offsetPos_ = {};
  } else if (!isTargetingMotherShip_) {
    offsetPos_ = {};
  }
  // The distance follows the kind of target only; a stay that keeps the kind keeps it too, and
  // stays come in thousands a step.
  if (isTargetingMotherShip_ != wasTargetingMotherShip) UpdateAttackDistance();
}

void DroneShip::DisableShip(float timer) {
  if (!IsAlive()) return;
  // With 1.5 s left, a new 1 s changes nothing and a new 2 s extends the time to 2.
  disableTimer_ = std::max(disableTimer_, timer);
  if (disableTimer_ <= 0.0f) return;
  isDisabled_ = true;
  // Held at once, not from its next tick.
  SetKinematic(true);
  SetVelocity({});
  if (engine::FeedbackPlayer* feedback = feedback_disabled.get()) feedback->Play();
}

void DroneShip::OnDestroyed() {
  if (destroyed_) return;
  destroyed_ = true;
  if (engine::FeedbackPlayer* feedback = feedback_disabled.get()) feedback->Stop();
  // Listeners run while the drone is still registered and its object still exists, since removal
  // waits for kRemovalDelay.
  OnDroneDestroyed.Invoke(*this);
  if (GameplayManager* match = GameplayManager::Instance()) match->DeregisterDrone(this);
  engine::Destroy(gameObject(), kRemovalDelay);
}

void DroneShip::SetVelocity(Vec2 velocity) {
  if (engine::Rigidbody2D* rigidbody = rb_.get()) rigidbody->SetVelocity(velocity);
}

void DroneShip::SetKinematic(bool kinematic) {
  if (engine::Rigidbody2D* rigidbody = rb_.get()) rigidbody->SetIsKinematic(kinematic);
}

// Drives the drone out of its spawn over pushOutDuration seconds of running battle, growing the
// collider and blending the speed. A duration of zero skips the loop, so nothing is divided by it.
engine::Routine DroneShip::PushOut() {
  if (engine::CircleCollider2D* body = circleCollider.get()) body->SetEnabled(true);
  isPushingOut_ = true;
  float elapsed = 0.0f;
  while (elapsed < pushOutDuration) {
    // Held while no battle runs, like the rest of the drone.
    if (CanFight()) {
      const float t = std::clamp(elapsed / pushOutDuration, 0.0f, 1.0f);
      // From 12 down to a normal speed of 6, the halfway point gives 12 + 0.5 x (6 - 12) = 9.
      MoveTowardsTarget(pushOutSpeed + t * (normalSpeed - pushOutSpeed));
      elapsed += time().deltaTime();
      if (engine::CircleCollider2D* body = circleCollider.get())
        body->SetRadius(std::clamp(elapsed / pushOutDuration, 0.0f, 1.0f) * colliderRadius_);
    } else {
      SetVelocity({});
    }
    co_await engine::NextFrame{};
  }
  // Whole, even when the push-out was too short to grow it.
  if (engine::CircleCollider2D* body = circleCollider.get()) body->SetRadius(colliderRadius_);
  isPushingOut_ = false;
  // Sets the cruising speed at once instead of leaving the last push-out speed until the next
  // tick.
  if (CanFight()) MoveTowardsTarget(normalSpeed);
}

}  // namespace Kelvora::Drovane::Gameplay
