/*
 * Gives a weapon module its reach as a trigger circle, finds what already stands inside it and
 * tells which side it fights. The overlap query takes its layers from the reach's own object, so
 * the layer set when the circle is added decides what it finds.
 */
#include "game/ship/modules/ModuleRange.h"

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace Kelvora::Drovane::Gameplay {

engine::CircleCollider2D& AddModuleRange(engine::GameObject& root, float radius) {
  root.SetLayer(engine::Layers::NameToLayer("ModuleRange").value_or(0));
  auto& range = root.AddComponent<engine::CircleCollider2D>();
  range.SetRadius(radius);
  range.SetIsTrigger(true);
  return range;
}

std::vector<engine::Collider2D*> OverlappingNow(const engine::CircleCollider2D& range) {
  engine::PhysicsWorld* physics = range.world().GetSubsystem<engine::PhysicsWorld>();
  if (physics == nullptr || !range.isActiveAndEnabled()) return {};
  // The layers its contacts come from, so the seeding sees what an entry would.
  const int own = range.gameObject().layer();
  // Each layer the physics world does not ignore for this one sets its own bit: layers 0 and 3
  // alone give 1 | 8 = 9.
  engine::LayerMask meets;
  for (int layer = 0; layer < engine::Layers::kMaxLayers; ++layer) {
    if (!physics->GetIgnoreLayerCollision(own, layer)) meets.value |= 1u << layer;
  }
  return physics->OverlapCollider(range, meets);
}

FactionType TargetSide(FactionType side) {
  switch (side) {
    case FactionType::Player:
      return FactionType::Enemy;
    case FactionType::Enemy:
      return FactionType::Player;
    case FactionType::Null:
      break;
  }
  return FactionType::Null;
}

}  // namespace Kelvora::Drovane::Gameplay
