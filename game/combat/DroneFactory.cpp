/*
 * Assembles a complete drone on an empty object from a definition, which says what the drone is,
 * and a look, which says how it is drawn and layered. MakeDroneBuilder binds a look, one shared
 * set of burst prefabs and a shooter hook into a callable that passes each request on to
 * BuildDrone. BuildDrone makes the sprite, feedbacks and health first, because the ship component
 * is then handed references to them. The bursts reach the health handler by address, so the
 * effects have to outlive the drones built with them.
 */
#include "game/combat/DroneFactory.h"

#include <memory>
#include <utility>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/FeedbackSteps.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/BurstEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/combat/CollisionDetector2D.h"
#include "game/combat/DroneRewardHandler.h"
#include "game/ship/ShipHealthHandler.h"

namespace Kelvora::Drovane {
namespace {

using engine::GameObject;

// A name missing from the layer table gives layer 0 instead of an error, so the table has to be
// filled before a look is made.
int LayerNamed(const char* name) {
  return engine::Layers::NameToLayer(name).value_or(0);
}

engine::Prefab<GameObject> MakeBurst(std::string name, engine::Color colour, float duration, float ringEnd,
                                     int sparks, float sparkDistance, float sparkSize, int order) {
  // The captures are copies, so the function stays valid after MakeBurst has returned and its
  // parameters are gone.
  return engine::Prefab<GameObject>(std::move(name), [=](GameObject& root) -> GameObject& {
    auto& burst = root.AddComponent<engine::BurstEffect>();
    burst.duration = duration;
    burst.color = colour;
    burst.ringStartRadius = 0.05f;
    burst.ringEndRadius = ringEnd;
    burst.sparkCount = sparks;
    burst.sparkDistance = sparkDistance;
    burst.sparkSize = sparkSize;
    burst.sortingOrder = order;
    return root;
  });
}

// Origin and angle are local to the drone's root, so the ray turns with the drone; the ship later
// casts along this object's right axis.
GameObject& AddRay(GameObject& root, const char* name, const DroneRay& ray) {
  GameObject& caster = root.CreateChild(name);
  caster.transform().SetLocalPosition(ray.origin);
  caster.transform().SetLocalRotation(ray.angle);
  return caster;
}

}  // namespace

DroneLook DefaultDroneLook() {
  DroneLook look;
  look.droneLayer = LayerNamed("Drone");
  look.sensorLayer = LayerNamed("DroneSensor");
  // Turns the layer index into a mask with that single bit set: layer 8 gives 1 << 8 = 256. It
  // needs droneLayer, so it comes after the lookup.
  look.obstacles = engine::LayerMask{1u << look.droneLayer};
  return look;
}

// The destruction burst lasts as long as fxDespawnDelay, so it is not cut short when it is handed
// back. The hit burst has a fixed 0.25 s, which fits inside the default delay of 0.4 s; a look
// with a delay below 0.25 s would cut it off.
DroneEffects::DroneEffects(const DroneLook& look)
    : hit(MakeBurst("Drone Hit", look.hitColour, 0.25f, 0.3f, 4, 0.35f, 0.14f, look.effectOrder)),
      destroyed(MakeBurst("Drone Destroyed", look.destroyedColour, look.fxDespawnDelay, 0.9f, 8, 0.9f, 0.3f,
                          look.effectOrder)) {}

Gameplay::DroneShip& BuildDrone(GameObject& root, const DroneDefinition& definition, const DroneLook& look,
                                const DroneEffects& effects, const ShooterAdder& addShooter) {
  root.SetLayer(look.droneLayer);

  auto& body = root.AddComponent<engine::Rigidbody2D>();
  body.SetMass(definition.mass);
  // Drones are turned by code, never by contacts.
  body.SetFreezeRotation(true);
  auto& collider = root.AddComponent<engine::CircleCollider2D>();
  collider.SetRadius(definition.bodyRadius);

  GameObject& spriteObject = root.CreateChild("Body");
  // With the default scale of 2.6, a body radius of 0.25 gives a sprite 0.65 units wide around a
  // collider 0.5 units across.
  const float side = definition.bodyRadius * look.spriteScale;
  auto& sprite = spriteObject.AddComponent<engine::SpriteRenderer>(definition.DisplayIcon, look.playerTint,
                                                                   look.bodyOrder);
  sprite.SetSize({side, side});
  auto& trail = root.CreateChild("Trail").AddComponent<engine::TrailRenderer>();
  trail.time = look.trailTime;
  trail.minVertexDistance = 0.05f;
  trail.startWidth = definition.bodyRadius;
  trail.endWidth = 0.0f;
  trail.startColor = look.trailColour;
  trail.endColor = look.trailColour;
  trail.sortingOrder = look.trailOrder;

  GameObject& feedbacks = root.CreateChild("Feedbacks");
  auto& disabled = feedbacks.CreateChild("Disabled").AddComponent<engine::FeedbackPlayer>();
  // Acts on the body's sprite only. The ship plays it in DisableShip and stops it when the disable
  // time runs out or the drone is destroyed.
  disabled.AddStep<engine::ColorFlashStep>(engine::Ref<engine::Component>(sprite), look.disabledColour,
                                           look.disabledFlash);
  auto& destroyedSound = feedbacks.CreateChild("Destroyed").AddComponent<engine::FeedbackPlayer>();
  // The step holds a checked reference to the drone and its own copy of the clip name, so playing
  // it after the object is gone does nothing.
  destroyedSound.AddStep<engine::ActionStep>(
      [drone = engine::Ref<GameObject>(root), clip = look.destroyedClip] {
        const GameObject* object = drone.get();
        engine::AudioSystem* audio =
            object != nullptr ? object->world().GetSubsystem<engine::AudioSystem>() : nullptr;
        if (audio != nullptr) audio->Play(audio->clips().Find(clip));
      });

  auto& health = root.AddComponent<ShipHealthHandler>();
  // A swarm's numbers would bury the screen; the motherships keep theirs.
  health.showFloatingDmg = false;
  // Only the address is stored, which is why `effects` must not be a temporary of the caller.
  health.fx_onHit = &effects.hit;
  health.fx_onDestroy = &effects.destroyed;
  health.fxDespawnDelay = look.fxDespawnDelay;
  health.Feedback_OnDestroy = &destroyedSound;

  // The fields below have to be set before the drone wakes: Awake reads pushOutOnSpawn and
  // circleCollider and scales pushOutSpeed in place.
  auto& drone = root.AddComponent<Gameplay::DroneShip>();
  drone.SetDroneID(definition.DroneID);
  drone.SetFormation(definition.MaxDronePerFormation, definition.DroneFormationOffset,
                     definition.DroneFormationOffsetY);
  drone.droneSprite = &sprite;
  drone.displayName = definition.DisplayName;
  drone.displayDescription = definition.DisplayDescription;
  drone.displayIcon = definition.DisplayIcon;
  drone.displayIcon_enmy = definition.DisplayIcon_enmy;
  drone.playerTint = look.playerTint;
  drone.enemyTint = look.enemyTint;
  drone.ShapeID = definition.ShapeID;
  drone.healthHandler = &health;
  drone.circleCollider = &collider;
  drone.rayCaster = &AddRay(root, "Ray", definition.rayCaster);
  // The left ray is tried before the right one when the way ahead is blocked, so a drone with both
  // sides free slides left.
  drone.rayCaster_left = &AddRay(root, "Ray Left", definition.rayCaster_left);
  drone.rayCaster_right = &AddRay(root, "Ray Right", definition.rayCaster_right);
  drone.checkDistance = definition.checkDistance;
  drone.normalSpeed = definition.normalSpeed;
  drone.rotationSpeed = definition.rotationSpeed;
  drone.offsetDistance = definition.offsetDistance;
  drone.pushOutOnSpawn = definition.pushOutOnSpawn;
  drone.pushOutSpeed = definition.pushOutSpeed;
  drone.pushOutDuration = definition.pushOutDuration;
  drone.obstacleLayer = look.obstacles;
  drone.droneType = definition.droneType;
  drone.canDisengageMotherShip = definition.canDisengageMotherShip;
  drone.fireRatePerSecond = definition.fireRatePerSecond;
  drone.Damage = definition.Damage;
  drone.DamageMothership = definition.DamageMothership;
  drone.MaxHP = definition.MaxHP;
  drone.AttackDistance = definition.AttackDistance;
  drone.MotherShipAttackDistance = definition.MotherShipAttackDistance;
  drone.feedback_disabled = &disabled;

  // Bombarders never change target, so they need no detector.
  if (definition.droneType != Gameplay::DroneTypes::BOMBARDER && definition.detectionRadius > 0.0f) {
    // The detector sits on a child so that it can have its own layer and a radius apart from the
    // body's. Without it enemyDetector stays empty, no contacts are connected and the drone keeps
    // to the enemy mothership.
    GameObject& detector = root.CreateChild("Detector");
    detector.SetLayer(look.sensorLayer);
    auto& area = detector.AddComponent<engine::CircleCollider2D>();
    area.SetRadius(definition.detectionRadius);
    area.SetIsTrigger(true);
    drone.enemyDetector = &detector.AddComponent<Gameplay::CollisionDetector2D>();
  }

  // Finds the health handler and the ship on this same object when it wakes, so it belongs on
  // `root` and not on a child.
  auto& reward = root.AddComponent<Gameplay::DroneRewardHandler>();
  reward.rewardValue = definition.rewardValue;
  reward.rewardCurrencyType = definition.rewardCurrencyType;

  // Runs last, when the other parts are already on `root` for the hook to look up. Its result can
  // be dropped because the ship finds the behaviour itself in Awake.
  addShooter(root, definition.shooter);
  return drone;
}

DroneBuilder MakeDroneBuilder(DroneLook look, ShooterAdder addShooter) {
  // Must come before `look` is moved into the closure. Shared ownership lets copies of the builder
  // use the same prefabs and keeps them alive as long as one copy exists.
  auto effects = std::make_shared<const DroneEffects>(look);
  return [look = std::move(look), effects, addShooter = std::move(addShooter)](
             GameObject& root, const DroneDefinition& definition) -> Gameplay::DroneShip& {
    return BuildDrone(root, definition, look, *effects, addShooter);
  };
}

}  // namespace Kelvora::Drovane
