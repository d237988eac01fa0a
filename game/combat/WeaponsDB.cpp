/*
 * Turns authored carrier definitions into the templates that weapons copy from the pool. The
 * constructor makes one entry per definition, holding the definition, an optional hit effect and a
 * prefab whose build function assembles the carrier's components. Projectiles and missiles share
 * one assembly path, while a wave puts its sprite and trigger on a child object. Afterwards the
 * entries are only read: lookups search them by id, and the pool operations walk them to build
 * copies early or call them back.
 */
#include "game/combat/WeaponsDB.h"

#include <algorithm>
#include <utility>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/BurstEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/combat/CarrierHitEffect.h"
#include "game/combat/CarrierRules.h"

namespace Kelvora::Drovane {
namespace {

using engine::GameObject;

// Looked up each time a trigger is added, not stored, so the layer table must be defined before a
// template is built. Without a "Projectile" layer the carrier still gets built, on layer 0, with
// an error logged.
int ProjectileLayer() {
  if (const auto layer = engine::Layers::NameToLayer("Projectile")) return *layer;
  engine::Log::Error(
      "WeaponsDB: the layer table has no \"Projectile\" layer; carriers use the default layer");
  return 0;
}

// The sprite, drawn `look.size` wide.
void AddSprite(GameObject& object, const CarrierLook& look) {
  auto& sprite = object.AddComponent<engine::SpriteRenderer>(look.sprite, look.color, look.order);
  sprite.SetSize({look.size, look.size});
}

// Returns null when the look asks for no trail, and the carrier's trailRenderer is then null too.
engine::TrailRenderer* AddTrail(GameObject& object, const CarrierLook& look) {
  if (look.trailTime <= 0.0f) return nullptr;
  auto& trail = object.AddComponent<engine::TrailRenderer>();
  trail.time = look.trailTime;
  trail.startWidth = look.trailWidth;
  trail.endWidth = 0.0f;
  // Half the trail's width, but never under 0.02: a width of 0.1 gives 0.05, while 0.02 would give
  // 0.01 and is raised to 0.02. The floor keeps a very thin or zero-width trail from getting a
  // spacing near zero.
  trail.minVertexDistance = std::max(look.trailWidth * 0.5f, 0.02f);
  trail.startColor = look.color;
  trail.endColor = look.color;
  // One below the sprite's own order, so the default 25 puts the trail at 24.
  trail.sortingOrder = look.order - 1;
  // The template starts with its trail switched off; a copy leaves no trail until something sets
  // emitting.
  trail.emitting = false;
  return &trail;
}

// Layer and collider go on the object passed in, which for a wave is the growing child and not the
// root.
void AddTrigger(GameObject& object, float radius) {
  object.SetLayer(ProjectileLayer());
  auto& collider = object.AddComponent<engine::CircleCollider2D>();
  collider.SetIsTrigger(true);
  collider.SetRadius(radius);
}

// A spark burst in the carrier's colour and the hit sound; none when the carrier has neither.
std::unique_ptr<engine::Prefab<GameObject>> MakeHitEffect(const std::string& name, const CarrierLook& look) {
  // Either one is enough for an effect: a carrier with only a hit sound still gets a template,
  // just without the burst. Null means no effect, so users of the result must test it.
  if (look.hitBurstDuration <= 0.0f && look.hitSound.empty()) return nullptr;
  // The look is captured by value because the build function is kept in the prefab, while the
  // reference points into an entry that moves when the vector grows.
  return std::make_unique<engine::Prefab<GameObject>>(name + " Hit", [look](GameObject& root) -> GameObject& {
    if (look.hitBurstDuration > 0.0f) {
      auto& burst = root.AddComponent<engine::BurstEffect>();
      burst.duration = look.hitBurstDuration;
      burst.color = look.color;
      // The burst scales with hitBurstRadius: at the default 0.3 the ring runs from 0.06 to 0.3
      // and the sparks are 0.12 in size. The order is one above the carrier's sprite.
      burst.ringStartRadius = look.hitBurstRadius * 0.2f;
      burst.ringEndRadius = look.hitBurstRadius;
      burst.sparkCount = look.hitBurstSparks;
      burst.sparkDistance = look.hitBurstRadius;
      burst.sparkSize = look.hitBurstRadius * 0.4f;
      burst.sortingOrder = look.order + 1;
    }
    auto& effect = root.AddComponent<Gameplay::CarrierHitEffect>();
    effect.hitFeedback = Gameplay::AddClipFeedback(root, look.hitSound);
    return root;
  });
}

// A moving carrier's template: its sprite, its trail (when it has one), its trigger and the
// carrier itself, which hits with `hit` placed where it does.
template <class Carrier>
Carrier& AddFlyingCarrier(GameObject& root, const CarrierLook& look, const engine::Prefab<GameObject>* hit) {
  // The trail comes before the carrier component because the carrier is handed a pointer to it.
  // Neither trail nor hit effect is owned by the carrier, and both may be null.
  AddSprite(root, look);
  engine::TrailRenderer* trail = AddTrail(root, look);
  AddTrigger(root, look.colliderRadius);
  auto& carrier = root.AddComponent<Carrier>();
  carrier.trailRenderer = trail;
  carrier.hitFX = hit;
  carrier.fxDespawnDelay = look.fxDespawnDelay;
  return carrier;
}

// Takes `definition` into a new entry of `entries` with its hit effect and its template, which
// `build` makes on a root from the definition and the hit effect.
template <class Carrier, class Entries, class Definition, class Build>
void AddEntry(Entries& entries, Definition definition, Build build) {
  // This reference holds only until the next emplace_back, which may move the entries, so nothing
  // that outlives this call may keep it.
  auto& entry = entries.emplace_back();
  entry.definition = std::move(definition);
  // Must come before the prefab, whose build function captures this pointer. The effect lives on
  // the heap, so its address stays the same when the entry moves. Entry declares hitEffect ahead
  // of prefab, so on destruction the prefab goes first and never outlives the effect it points to.
  entry.hitEffect = MakeHitEffect(entry.definition.id, entry.definition.look);
  entry.prefab = std::make_unique<engine::Prefab<Carrier>>(
      entry.definition.id,
      [definition = entry.definition, hit = entry.hitEffect.get(), build](GameObject& root) -> Carrier& {
        return build(root, definition, hit);
      });
}

// A linear search in authored order. If two entries share an id the first one wins; the second
// stays in the vector and is still prewarmed and returned. The pointer leads into the vector,
// which does not change after construction.
template <class Entries>
auto* Find(const Entries& entries, std::string_view id) {
  const auto found = std::find_if(entries.begin(), entries.end(),
                                  [id](const auto& entry) { return entry.definition.id == id; });
  return found != entries.end() ? &*found : nullptr;
}

template <class Entries>
auto Definitions(const Entries& entries) {
  // decltype of an unparenthesised member access gives the member's declared type, for example
  // ProjectileDefinition. Extra parentheses would make it a const reference, which a vector cannot
  // hold. The expression is not evaluated, so an empty `entries` is fine.
  std::vector<decltype(entries.front().definition)> definitions;
  for (const auto& entry : entries) definitions.push_back(entry.definition);
  return definitions;
}

// Asks for as many hit effects as carriers: a prewarm of 8 requests 8 copies of each, or only 8
// carriers when there is no effect.
template <class Entries>
void Prewarm(const Entries& entries, engine::ObjectPool& pool) {
  for (const auto& entry : entries) {
    pool.Prewarm(*entry.prefab, entry.definition.look.prewarm);
    if (entry.hitEffect) pool.Prewarm(*entry.hitEffect, entry.definition.look.prewarm);
  }
}

// What `pick` takes from the entry of `kind` with `id`, or null when there is none.
template <class Pick, class Projectiles, class Missiles, class Waves>
auto PickEntry(CarrierKind kind, std::string_view id, Pick pick, const Projectiles& projectiles,
               const Missiles& missiles, const Waves& waves) -> decltype(pick(projectiles.front())) {
  // The three vectors hold different entry types, so the kind has to choose one before the search.
  // `pick` must return the same pointer type for all three, which is why callers spell out its
  // return type. An unknown id leaves the switch and gives null.
  switch (kind) {
    case CarrierKind::Projectile:
      if (const auto* entry = Find(projectiles, id)) return pick(*entry);
      break;
    case CarrierKind::Missile:
      if (const auto* entry = Find(missiles, id)) return pick(*entry);
      break;
    case CarrierKind::Wave:
      if (const auto* entry = Find(waves, id)) return pick(*entry);
      break;
  }
  return nullptr;
}

// Carriers and effects are counted together: 3 shots and 2 hit effects returned give 5.
template <class Entries>
int ReturnAll(const Entries& entries, engine::ObjectPool& pool) {
  int returned = 0;
  for (const auto& entry : entries) {
    returned += pool.ReturnAll(*entry.prefab);
    if (entry.hitEffect) returned += pool.ReturnAll(*entry.hitEffect);
  }
  return returned;
}

}  // namespace

const char* CarrierKindName(CarrierKind kind) {
  switch (kind) {
    case CarrierKind::Projectile:
      return "projectile";
    case CarrierKind::Missile:
      return "missile";
    case CarrierKind::Wave:
      return "wave";
  }
  // Reached only by a value that is none of the enumerators. The switch has no default label, so a
  // compiler that checks enum switches can point out a kind added later.
  return "carrier";
}

// The vectors are taken by value so that each definition can be moved into its entry. The build
// functions capture nothing themselves and read the copy of the definition that AddEntry stores
// with them, so no template refers back to these parameters.
WeaponsDB::WeaponsDB(std::vector<ProjectileDefinition> projectiles, std::vector<MissileDefinition> missiles,
                     std::vector<WaveDefinition> waves) {
  using HitEffect = const engine::Prefab<GameObject>*;
  for (ProjectileDefinition& definition : projectiles) {
    AddEntry<Projectile2D>(
        projectiles_, std::move(definition),
        [](GameObject& root, const ProjectileDefinition& authored, HitEffect hit) -> Projectile2D& {
          auto& shot = AddFlyingCarrier<Projectile2D>(root, authored.look, hit);
          shot.Speed = authored.Speed;
          shot.LifeTime = authored.LifeTime;
          shot.OnlyDamageTarget = authored.OnlyDamageTarget;
          return shot;
        });
  }
  for (MissileDefinition& definition : missiles) {
    AddEntry<Projectile_Homing>(
        missiles_, std::move(definition),
        [](GameObject& root, const MissileDefinition& authored, HitEffect hit) -> Projectile_Homing& {
          auto& missile = AddFlyingCarrier<Projectile_Homing>(root, authored.look, hit);
          missile.pushoutDuration = authored.pushoutDuration;
          missile.pushoutSpeed = authored.pushoutSpeed;
          missile.delayAfterPushout = authored.delayAfterPushout;
          missile.lifeTime = authored.lifeTime;
          missile.speed = authored.speed;
          missile.acceleration = authored.acceleration;
          missile.rotationSpeed = authored.rotationSpeed;
          missile.onlyDamageTarget = authored.onlyDamageTarget;
          return missile;
        });
  }
  for (WaveDefinition& definition : waves) {
    AddEntry<PulseWave>(waves_, std::move(definition),
                        [](GameObject& root, const WaveDefinition& authored, HitEffect hit) -> PulseWave& {
                          const CarrierLook& look = authored.look;
                          // The child grows; the wave's own object keeps the position and the nose.
                          GameObject& grown = root.CreateChild("Wave");
                          // Starts at scale zero, so a wave has no extent until it is grown.
                          // Sprite size and collider radius are given at scale 1 and follow this
                          // scale: a radius of 0.5 becomes 1.2 at scale 2.4.
                          grown.transform().SetLocalScale({0.0f, 0.0f, 0.0f});
                          AddSprite(grown, look);
                          AddTrigger(grown, look.colliderRadius);
                          // The detector shares the child with the trigger, while PulseWave sits
                          // on the root, so the wave needs explicit pointers to both the detector
                          // and the child.
                          auto& detector = grown.AddComponent<Gameplay::CollisionDetector2D>();
                          auto& wave = root.AddComponent<PulseWave>();
                          wave.collisionDetector = &detector;
                          wave.wave = &grown;
                          wave.hitFX = hit;
                          wave.fxDespawnDelay = look.fxDespawnDelay;
                          return wave;
                        });
  }
}

// Frees the templates and looks, so pointers obtained from the getters must not be used after
// this.
WeaponsDB::~WeaponsDB() = default;

const engine::Prefab<Projectile2D>* WeaponsDB::GetProjectile(std::string_view id) const {
  const auto* entry = Find(projectiles_, id);
  return entry != nullptr ? entry->prefab.get() : nullptr;
}

const engine::Prefab<Projectile_Homing>* WeaponsDB::GetMissile(std::string_view id) const {
  const auto* entry = Find(missiles_, id);
  return entry != nullptr ? entry->prefab.get() : nullptr;
}

const engine::Prefab<PulseWave>* WeaponsDB::GetWave(std::string_view id) const {
  const auto* entry = Find(waves_, id);
  return entry != nullptr ? entry->prefab.get() : nullptr;
}

// Null has two meanings here, no such carrier or a carrier without an effect; Contains tells them
// apart.
const engine::Prefab<GameObject>* WeaponsDB::GetHitEffect(CarrierKind kind, std::string_view id) const {
  return PickEntry(
      kind, id, [](const auto& entry) -> const engine::Prefab<GameObject>* { return entry.hitEffect.get(); },
      projectiles_, missiles_, waves_);
}

// Points into the catalogue's own entry, not at a copy. Contains relies on this being non-null for
// every carrier found.
const CarrierLook* WeaponsDB::GetLook(CarrierKind kind, std::string_view id) const {
  return PickEntry(
      kind, id, [](const auto& entry) -> const CarrierLook* { return &entry.definition.look; }, projectiles_,
      missiles_, waves_);
}

// Returns copies, so changing them does not affect the catalogue or its templates.
std::vector<ProjectileDefinition> WeaponsDB::Projectiles() const {
  return Definitions(projectiles_);
}

std::vector<MissileDefinition> WeaponsDB::Missiles() const {
  return Definitions(missiles_);
}

std::vector<WaveDefinition> WeaponsDB::Waves() const {
  return Definitions(waves_);
}

void WeaponsDB::PrewarmAll(engine::ObjectPool& pool) const {
  Prewarm(projectiles_, pool);
  Prewarm(missiles_, pool);
  Prewarm(waves_, pool);
}

// C++ does not fix the order in which the three calls run, so nothing may depend on one kind going
// back before another.
int WeaponsDB::ReturnAllInFlight(engine::ObjectPool& pool) const {
  return ReturnAll(projectiles_, pool) + ReturnAll(missiles_, pool) + ReturnAll(waves_, pool);
}

}  // namespace Kelvora::Drovane
