#include "engine/render/Drawable.h"

#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace engine {

// Looked up each time rather than cached: a world without a renderer (a logic test) simply
// draws nothing.
void Drawable::OnEnable() {
  if (Renderer* renderer = world().GetSubsystem<Renderer>()) renderer->Register(*this);
}

void Drawable::OnDisable() {
  if (Renderer* renderer = world().GetSubsystem<Renderer>()) renderer->Unregister(*this);
}

}  // namespace engine
