/*
 * Emits rings from a routine that Init starts, apart from the drone's shots. Fire feeds it only
 * through damage_, which EmitWave reads for each new ring, so rings already growing keep the
 * damage they started with.
 */
#include "game/combat/SB_Pulse.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"
#include "game/combat/CarrierRules.h"
#include "game/match/GameplayManager.h"
#include "game/ship/ShipHealthHandler.h"

namespace Kelvora::Drovane::Gameplay {

void SB_Pulse::Init(int droneLevel) {
  DroneShootingBehaviour::Init(droneLevel);
  if (const ShipHealthHandler* own = GetComponent<ShipHealthHandler>()) {
    targetFaction_ = GameplayManager::GetOppFaction(own->Faction());
  } else {
    targetFaction_ = FactionType::Null;
    engine::Log::Error("{}: a pulse behaviour without a health handler hits nothing", gameObject().name());
  }
  // A second Init restarts the schedule; a second loop beside the first would double the rings.
  StopRoutine(pulsing_);
  pulsing_ = StartRoutine(Pulsing());
}

void SB_Pulse::Fire(ShipHealthHandler* target, engine::Vec3 offsetWithTarget, float damage) {
  DroneShootingBehaviour::Fire(target, offsetWithTarget, damage);
  if (target == nullptr) return;
  damage_ = damage;
}

void SB_Pulse::OnDisable() {
  // Rings live under the drone: destroyed with it they would be lost to the pool, which then
  // builds new ones. They go back instead.
  engine::ObjectPool& pool = engine::ObjectPool::Of(world());
  // Inactive rings are searched too, or those switched off along with the drone would be missed.
  for (PulseWave* wave : Parent().GetComponentsInChildren<PulseWave>(/*includeInactive=*/true))
    pool.Return(wave->gameObject());
}

engine::Routine SB_Pulse::Pulsing() {
  for (;;) {
    EmitWave();
    co_await engine::WaitSeconds(pulseInterval);
  }
}

void SB_Pulse::EmitWave() {
  // The routine keeps ticking between battles and only skips the ring, so pulses resume by
  // themselves.
  if (!BattleInProgress()) return;
  if (pulseWave == nullptr) {
    ReportMissingCarrier("pulse wave");
    return;
  }
  engine::GameObject& parent = Parent();
  PulseWave& wave =
      engine::ObjectPool::Of(world()).Take(*pulseWave, transform().position(), 0.0f, &parent.transform());
  wave.DisableDuration = DisableDuration.GetValueByLevel(level, false);
  // The size is chosen once per ring. With maxSize 5 and growthSpeed 5 a ring lives 1 s, so a
  // pulseInterval of 0.5 keeps about two growing at a time.
  wave.Init(isTargetingMotherShip ? maxSizeMothership : maxSize, growthSpeed, targetFaction_, damage_,
            360.0f);
}

engine::GameObject& SB_Pulse::Parent() {
  if (engine::GameObject* parent = pulseParent.get()) return *parent;
  return gameObject();
}

}  // namespace Kelvora::Drovane::Gameplay
