#include "engine/render/ScreenRect.h"

#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace engine {

// Looked up each time rather than cached: a world without a renderer (a logic test) simply
// draws nothing.
void ScreenRect::OnEnable() {
  if (Renderer* renderer = world().GetSubsystem<Renderer>()) renderer->Register(*this);
}

void ScreenRect::OnDisable() {
  if (Renderer* renderer = world().GetSubsystem<Renderer>()) renderer->Unregister(*this);
}

}  // namespace engine
