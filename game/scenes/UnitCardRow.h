#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/content/ProductionContent.h"
#include "game/production/PlayerUnitSpawner.h"

class GameplayManager;

namespace Kelvora {

// The card row of the battle: it keeps the battle caption, which sits where the row does, out of
// sight while a card shows.
class UnitCardRow : public engine::Component {
 public:
  engine::Ref<engine::GameObject> caption;

  // Whether any card of the row shows.
  bool AnyCardShown() const;

  void LateUpdate() override;
};

// The player's unit production of the match screen: the producer with its card template, the
// card row across the hand's place on `hud`, and the layer the spawn indicators fly on. The
// producer takes the player's ship when `match` starts.
Drovane::Gameplay::PlayerUnitSpawner& BuildUnitProduction(engine::Scene& scene, engine::GameObject& hud,
                                                          GameplayManager& match,
                                                          const Content::ProductionContent& content,
                                                          engine::GameObject& caption, int indicatorOrder);

}  // namespace Kelvora
