#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/SharedTypes.h"
#include "game/ship/ShipHealthHandler.h"

// A developer aid, present in every build: the keypad's minus destroys the player's mothership
// and its plus the opponent's, each with one hit as large as the hull's health, so a battle can
// be decided on the spot. A shield soaks up what it can of that hit first, so a shielded hull
// survives it. Without a running match or its ships the keys do nothing.
class DebugHelper : public engine::Component {
 public:
  // Found through the running match when left empty, at Start and again on a key press (a match
  // may start after the helper).
  engine::Ref<ShipHealthHandler> hh_player;
  engine::Ref<ShipHealthHandler> hh_enemy;

  void Start() override;
  void Update() override;

 private:
  // Fills `health` from the match's ship of `faction` if it is empty; false when there is none.
  static bool Find(engine::Ref<ShipHealthHandler>& health, Kelvora::FactionType faction);
  static void DestroyShip(engine::Ref<ShipHealthHandler>& health, Kelvora::FactionType faction);
};
