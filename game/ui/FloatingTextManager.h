#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/render/Color.h"
#include "game/ui/CustomFloatingText.h"

namespace Kelvora {

// Shows pooled floating texts (damage and heal numbers, short messages) at world positions.
// The most recently created manager is the one reached through Instance.
class FloatingTextManager : public engine::Component {
 public:
  static FloatingTextManager* Instance();

  // The template copies are taken from (authored); its copies are laid on the object's canvas.
  std::shared_ptr<const engine::Prefab<CustomFloatingText>> floatingTextTemplate;

  void ShowFloatingText(const std::string& text, engine::Vec3 position, engine::Color clr,
                        std::optional<engine::Vec3> scale = std::nullopt);

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Kelvora
