#pragma once

#include <optional>
#include <string>

#include "engine/core/Connection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Color.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Routine.h"
#include "game/combat/CollisionDetector2D.h"
#include "game/combat/DroneShootingBehaviour.h"
#include "game/combat/DroneTypes.h"
#include "game/core/DerivativeValue.h"
#include "game/core/SharedTypes.h"
#include "game/match/RegisteredDrone.h"

class ShipHealthHandler;

namespace Kelvora::Drovane::Gameplay {

class SpaceShip;

// A drone of either side. Made from a template at its spawn point and initialised by its spawner,
// it registers with the running match, flies at the enemy mothership aiming beside it, switches
// to nearer enemy drones its detector reports (unless it is a bombarder), stops at its attack
// distance, turns to its aim point and fires its shooting behaviour at an interval measured on the
// wall clock. The match ticks it once a frame (CustomUpdate); it turns in LateUpdate.
//
// Speeds are per nominal frame: a velocity is direction x speed x (1/60 s), so the authored values
// mean the same at any frame rate. Drones stand still while no battle runs, while the match is
// paused or the time scale is 0, and once either mothership is down.
class DroneShip : public RegisteredDrone {
 public:
  // The frame the authored speeds are tuned for.
  static constexpr float kNominalFrame = 1.0f / 60.0f;
  // How long a destroyed drone stays before its object goes.
  static constexpr float kRemovalDelay = 0.12f;

  // Authored; the template sets them before the drone wakes.
  engine::Ref<engine::SpriteRenderer> droneSprite;
  std::string displayName;
  std::string displayDescription;
  // Sprite names; the body shows displayIcon_enmy on the enemy's side.
  std::string displayIcon;
  std::string displayIcon_enmy;
  // The body's tint on each side.
  engine::Color playerTint{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Color enemyTint{1.0f, 1.0f, 1.0f, 1.0f};
  // The unit shape that produces this drone type, by its id, where one does.
  std::optional<int> ShapeID;
  engine::Ref<ShipHealthHandler> healthHandler;
  engine::Ref<CollisionDetector2D> enemyDetector;
  // The muzzle; the drone's own object when empty.
  engine::Ref<engine::GameObject> projectileSpawnPoint;
  // Origins of the avoidance rays, each cast along its object's local x axis.
  engine::Ref<engine::GameObject> rayCaster;
  engine::Ref<engine::GameObject> rayCaster_left;
  engine::Ref<engine::GameObject> rayCaster_right;
  float checkDistance = 0.0f;
  float normalSpeed = 0.0f;
  float rotationSpeed = 0.0f;
  // The largest lateral aim offset; the signed offset in use after Init.
  float offsetDistance = 1.0f;
  bool pushOutOnSpawn = true;
  // Multiplied by the body's mass when the drone wakes.
  float pushOutSpeed = 6.0f;
  float pushOutDuration = 1.0f;
  engine::LayerMask obstacleLayer;
  DroneTypes droneType = DroneTypes::SKIRMISH;
  bool canDisengageMotherShip = false;
  // By drone level.
  DerivativeValue fireRatePerSecond;
  DerivativeValue Damage;
  DerivativeValue DamageMothership;
  DerivativeValue MaxHP;
  DerivativeValue AttackDistance;
  DerivativeValue MotherShipAttackDistance;
  // Plays while the drone is disabled.
  engine::Ref<engine::FeedbackPlayer> feedback_disabled;

  Kelvora::FactionType Faction = Kelvora::FactionType::Null;
  // The body; found on the drone's object when not set.
  engine::Ref<engine::CircleCollider2D> circleCollider;
  // Raised once, when the drone is destroyed through its health (not when the match clears it).
  engine::Signal<DroneShip&> OnDroneDestroyed;

  // Read-only properties, set by the template.
  int DroneID() const { return droneID_; }
  void SetDroneID(int id) { droneID_ = id; }
  int MaxDronePerFormation() const { return maxDronePerFormation_; }
  float DroneFormationOffset() const { return droneFormationOffset_; }
  float DroneFormationOffsetY() const { return droneFormationOffsetY_; }
  void SetFormation(int maxPerFormation, float offsetX, float offsetY);

  const std::string& DisplayName() const { return displayName; }
  const std::string& DisplayDescription() const { return displayDescription; }
  const std::string& DisplayIcon() const { return displayIcon; }
  const std::string& DisplayIcon_enmy() const { return displayIcon_enmy; }
  engine::Transform& ProjectileSpawnPoint() const;

  // Right after the drone was made at its spawn position and rotation. Without `offset` the
  // lateral offset is drawn between 1 and the authored offsetDistance.
  void Init(Kelvora::FactionType faction, int level, std::optional<float> offset = std::nullopt);
  void CustomUpdate(float deltaTime) override;

  // One shot's damage against a mothership or a drone.
  float GetDamage(bool isMotherShip) const;
  // Subscribed to the own health's disabling hits; the longer of the running and the new time
  // counts.
  void DisableShip(float timer);
  bool IsAlive() const;

  // Unrounded values at a level, for display.
  float GetHP(int lvl) const { return MaxHP.GetValueByLevel(lvl, false); }
  float GetDamage(int lvl) const { return Damage.GetValueByLevel(lvl, false); }
  float GetFireRate(int lvl) const { return fireRatePerSecond.GetValueByLevel(lvl, false); }

  int Level() const { return level_; }
  engine::GameObject* Target() const { return target_.get(); }
  ShipHealthHandler* TargetHealthHandler() const { return targetHealthHandler_.get(); }
  engine::Vec3 OffsetPos() const { return offsetPos_; }
  // The target's position plus the offset.
  engine::Vec3 AimPoint() const;
  float AttackDistanceInUse() const { return attackDistance_; }
  float FireInterval() const { return fireInterval_; }
  float ColliderRadius() const { return colliderRadius_; }
  bool IsTargetingMotherShip() const { return isTargetingMotherShip_; }
  bool IsAttackingMotherShip() const { return isAttackingMotherShip_; }
  bool IsPushingOut() const { return isPushingOut_; }
  bool HasReachedStoppingDist() const { return hasReachedStoppingDist_; }
  bool IsDisabled() const { return isDisabled_; }
  float DisableTimer() const { return disableTimer_; }
  bool CanMove() const { return canMove_; }
  bool IsDestroyed() const { return destroyed_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  // Whether a battle is on that this drone may move and fire in.
  bool CanFight() const;
  void GetTarget();
  void UpdateAttackDistance();
  void UpdateStats();
  float TalentFactor(Kelvora::TalentType type) const;
  bool CanAttack() const;
  bool IsLookingAtTarget() const;
  void Fire();
  void MoveTowardsTarget(float speed);
  void TurnTowardsAim(float deltaTime);
  void CheckFreeSpace();
  void OnContact(engine::Collider2D& other);
  void OnDestroyed();
  void SetVelocity(engine::Vec2 velocity);
  void SetKinematic(bool kinematic);
  engine::Routine PushOut();

  engine::Ref<engine::Rigidbody2D> rb_;
  engine::Ref<DroneShootingBehaviour> shootingBehaviour_;
  int droneID_ = 0;
  int maxDronePerFormation_ = 5;
  float droneFormationOffset_ = 2.0f;
  float droneFormationOffsetY_ = 2.0f;

  float attackDistance_ = 2.0f;
  bool isAttackingMotherShip_ = false;
  engine::Ref<engine::GameObject> target_;
  engine::Ref<ShipHealthHandler> targetHealthHandler_;
  bool isPushingOut_ = false;
  float colliderRadius_ = 0.0f;
  engine::Vec3 offsetPos_{};
  bool hasReachedStoppingDist_ = false;
  double lastFiredTime_ = 0.0;
  float fireInterval_ = 0.0f;
  int level_ = 0;
  bool isTargetingMotherShip_ = false;
  engine::Vec3 spawnPos_{};
  engine::Ref<SpaceShip> motherShip_;
  engine::Ref<SpaceShip> enemyMotherShip_;
  bool isDisabled_ = false;
  float disableTimer_ = 0.0f;
  float damageMultiplier_ = 1.0f;
  bool canMove_ = true;
  bool checkForFreeSpace_ = false;
  bool initialised_ = false;
  // Set by the first destruction notice; later notices find the drone already gone (a dying
  // drone still absorbs shots, but dies, pays and deregisters once).
  bool destroyed_ = false;

  engine::Connection destroyedConnection_;
  engine::Connection disabledConnection_;
  engine::Connection contactEnteredConnection_;
  engine::Connection contactStayedConnection_;
};

}  // namespace Kelvora::Drovane::Gameplay
