#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"

class ShipHealthHandler;

namespace Kelvora::Drovane::Gameplay {

// Fades a mothership's shield look with the share of the shield left. It belongs on the health
// handler's shieldVisualizer, which the handler shows only while a shield is up, so it works only
// then. Each renderer keeps its colour; its alpha, as built, is scaled from minimumShare (the
// last point of shield) up to whole (a full shield), so the look never fades out before the
// shield is gone.
class ShieldVisual : public engine::Component {
 public:
  engine::Ref<ShipHealthHandler> health;
  std::vector<engine::Ref<engine::SpriteRenderer>> renderers;
  float minimumShare = 0.3f;

  // The share of the shield left, 0..1; 0 without a handler or a shield.
  float ShieldShare() const;

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void Show(float share);

  std::vector<float> fullAlpha_;  // per renderer, as built
  float shownShare_ = -1.0f;
};

}  // namespace Kelvora::Drovane::Gameplay
