/*
 * Takes a floating text from the pool, scales it and starts it, through one manager reachable by a
 * static call.
 */
#include "game/ui/FloatingTextManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"

namespace Kelvora {
namespace {

engine::Ref<FloatingTextManager> instance;

}  // namespace

FloatingTextManager* FloatingTextManager::Instance() {
  return instance.get();
}

void FloatingTextManager::Awake() {
  instance = this;
}

void FloatingTextManager::OnDestroy() {
  // Destroying an older manager must not clear a newer one that has taken its place.
  if (instance.get() == this) instance.reset();
}

void FloatingTextManager::ShowFloatingText(const std::string& text, engine::Vec3 position, engine::Color clr,
                                           std::optional<engine::Vec3> scale) {
  if (!floatingTextTemplate) {
    engine::Log::Error("FloatingTextManager: no floating text template");
    return;
  }
  CustomFloatingText& floating =
      engine::ObjectPool::Of(world()).Take(*floatingTextTemplate, position, 0.0f, &transform());
  // Set on every take, since a reused copy may still carry the scale of its last text.
  floating.transform().SetLocalScale(scale.value_or(engine::Vec3{1.0f, 1.0f, 1.0f}));
  floating.Init(text, clr);
}

}  // namespace Kelvora
