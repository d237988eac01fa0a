/*
 * Rules shared by carriers, with no state of their own: whether the battle goes on, whom a contact
 * hurts and what a hit does, plus helpers for sound, angles and vectors. A hit runs from the
 * faction filter through the pool return and the damage to the effect left behind.
 */
#include "game/combat/CarrierRules.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/PlayClipStep.h"
#include "engine/pool/ObjectPool.h"
#include "game/match/GameplayManager.h"
#include "game/ship/ShipHealthHandler.h"
#include "game/ship/SpaceShip.h"

namespace Kelvora::Drovane::Gameplay {
namespace {

constexpr float kDegreesPerRadian = 57.29577951308232f;

}  // namespace

bool BattleInProgress() {
  const GameplayManager* match = GameplayManager::Instance();
  if (match == nullptr || !match->IsBattleRunning()) return false;
  const SpaceShip* player = GameplayManager::GetShip(FactionType::Player);
  const SpaceShip* enemy = GameplayManager::GetShip(FactionType::Enemy);
  // A missing ship ends the battle here just as one without hit points does.
  return player != nullptr && enemy != nullptr && player->HP() > 0.0f && enemy->HP() > 0.0f;
}

ShipHealthHandler* HitTarget(const engine::Collider2D& other, FactionType faction) {
  // Refused first, since a handler whose own faction is Null would otherwise match.
  if (faction == FactionType::Null) return nullptr;
  ShipHealthHandler* handler = other.gameObject().GetComponent<ShipHealthHandler>();
  if (handler == nullptr || handler->Faction() != faction) return nullptr;
  return handler;
}

void HitAndReturn(engine::GameObject& carrier, const engine::Collider2D& other, FactionType faction,
                  bool onlyTarget, const engine::GameObject* target, float damage,
                  const engine::Prefab<engine::GameObject>* hitEffect, float despawnDelay) {
  ShipHealthHandler* handler = HitTarget(other, faction);
  if (handler == nullptr) return;
  // The target is compared by address and never dereferenced; a null target matches no contact.
  if (onlyTarget && &other.gameObject() != target) return;
  // Position and world are read before the return, because afterwards the carrier belongs to the
  // pool and may no longer be where it hit.
  const engine::Vec3 at = carrier.transform().position();
  engine::World& world = carrier.world();
  engine::ObjectPool::Of(world).Return(carrier);
  handler->TakeDamage(damage, at, 0.0f);
  PlaceHitEffect(world, hitEffect, at, despawnDelay);
}

void PlaceHitEffect(engine::World& world, const engine::Prefab<engine::GameObject>* effect,
                    engine::Vec3 position, float despawnDelay) {
  if (effect == nullptr) return;
  engine::ObjectPool& pool = engine::ObjectPool::Of(world);
  engine::GameObject& copy = pool.Take(*effect, position, 0.0f);
  // The delayed return is requested at once, so no caller has to keep track of the copy.
  pool.Return(copy, despawnDelay);
}

engine::FeedbackPlayer* AddClipFeedback(engine::GameObject& host, const std::string& clip) {
  if (clip.empty()) return nullptr;
  engine::GameObject& object = host.CreateChild("Sound " + clip);
  auto& source = object.AddComponent<engine::AudioSource>();
  if (const auto* audio = host.world().GetSubsystem<engine::AudioSystem>())
    source.clip = audio->clips().Find(clip);
  auto& feedback = object.AddComponent<engine::FeedbackPlayer>();
  feedback.AddStep<engine::PlayClipStep>(engine::Ref<engine::AudioSource>(source));
  return &feedback;
}

// Counter-clockwise from the right axis, within -180 to 180: (0, 1) gives 90 and (0, -1) gives
// -90.
float FacingDegrees(engine::Vec3 direction) {
  return std::atan2(direction.y, direction.x) * kDegreesPerRadian;
}

float TurnTowards(float from, float to, float t) {
  // fmod keeps the sign of the difference and leaves it under a full turn, so one correction is
  // enough. From 350 to 10 the difference is -340, corrected to 20; with t at 0.5 the result is
  // 360. The result is not wrapped back into one turn.
  float delta = std::fmod(to - from, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  if (delta < -180.0f) delta += 360.0f;
  return from + delta * std::clamp(t, 0.0f, 1.0f);
}

engine::Vec3 UnitOrZero(engine::Vec3 v) {
  const float length = v.Magnitude();
  // Keeps the division below away from zero and from lengths so small that rounding would decide
  // the direction.
  if (length <= 1e-5f) return {};
  return v * (1.0f / length);
}

}  // namespace Kelvora::Drovane::Gameplay
