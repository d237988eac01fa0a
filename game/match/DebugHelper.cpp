/*
 * Turns two keypad presses into a hit on a mothership's hull. Start looks up both health handlers,
 * and DestroyShip goes through Find again, so a reference that is still empty gets another try.
 */
#include "game/match/DebugHelper.h"

#include "engine/core/World.h"
#include "engine/input/Keyboard.h"
#include "game/match/GameplayManager.h"
#include "game/ship/SpaceShip.h"

using Kelvora::FactionType;

void DebugHelper::Start() {
  Find(hh_player, FactionType::Player);
  Find(hh_enemy, FactionType::Enemy);
}

void DebugHelper::Update() {
  const engine::Keyboard* keyboard = world().GetSubsystem<engine::Keyboard>();
  if (keyboard == nullptr) return;
  if (keyboard->GetKeyDown(engine::Key::KeypadMinus)) DestroyShip(hh_player, FactionType::Player);
  if (keyboard->GetKeyDown(engine::Key::KeypadPlus)) DestroyShip(hh_enemy, FactionType::Enemy);
}

bool DebugHelper::Find(engine::Ref<ShipHealthHandler>& health, FactionType faction) {
  if (health) return true;
  if (const GameplayManager::SpaceShip* ship = GameplayManager::GetShip(faction))
    health = ship->HealthHandler();
  // Tests the reference and not the ship, because a ship may be there without a health handler.
  return static_cast<bool>(health);
}

void DebugHelper::DestroyShip(engine::Ref<ShipHealthHandler>& health, FactionType faction) {
  if (!Find(health, faction)) return;
  ShipHealthHandler& hull = *health;
  // The damage is read at the moment of the press: a hull at 250 takes 250.
  hull.TakeDamage(hull.CurrentHealth(), hull.transform().position(), 0.0f);
}
