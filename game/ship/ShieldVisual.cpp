/*
 * Turns the handler's shield ratio into sprite alpha. Awake records the alphas as built, OnEnable
 * forces one write, and LateUpdate writes again only after the share has moved. Scaling starts
 * from the recorded alpha, so repeated writes do not compound.
 */
#include "game/ship/ShieldVisual.h"

#include <algorithm>

#include "game/ship/ShipHealthHandler.h"

namespace Kelvora::Drovane::Gameplay {

float ShieldVisual::ShieldShare() const {
  const ShipHealthHandler* handler = health.get();
  if (handler == nullptr || handler->MaxShield() <= 0.0f) return 0.0f;
  return std::clamp(handler->CurrentShield() / handler->MaxShield(), 0.0f, 1.0f);
}

void ShieldVisual::Awake() {
  fullAlpha_.clear();
  // An empty reference still gets an entry, which keeps the two lists matched by index.
  for (const auto& renderer : renderers) fullAlpha_.push_back(renderer ? renderer->color().a : 0.0f);
}

void ShieldVisual::OnEnable() {
  shownShare_ = -1.0f;
  Show(ShieldShare());
}

void ShieldVisual::LateUpdate() {
  // Hits come a few times a second at most: the renderers are written only when they change.
  const float share = ShieldShare();
  if (share != shownShare_) Show(share);
}

void ShieldVisual::Show(float share) {
  shownShare_ = share;
  // With minimumShare 0.3, half a shield gives 0.3 + 0.7 * 0.5 = 0.65 of the recorded alpha.
  const float scale = minimumShare + (1.0f - minimumShare) * share;
  for (std::size_t i = 0; i < renderers.size() && i < fullAlpha_.size(); ++i) {
    if (engine::SpriteRenderer* renderer = renderers[i].get())
      renderer->SetColor(renderer->color().WithAlpha(fullAlpha_[i] * scale));
  }
}

}  // namespace Kelvora::Drovane::Gameplay
