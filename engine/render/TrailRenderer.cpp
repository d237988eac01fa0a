#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/StripMesh.h"
#include "engine/time/Time.h"

namespace engine {

void TrailRenderer::Expire(double now) {
  while (!points_.empty() && now - points_.front().born >= static_cast<double>(time)) points_.pop_front();
}

void TrailRenderer::OnEnable() {
  Drawable::OnEnable();
  renderer_ = world().GetSubsystem<Renderer>();
}

void TrailRenderer::OnDisable() {
  Drawable::OnDisable();
  renderer_ = nullptr;
}

void TrailRenderer::LateUpdate() {
  if (renderer_ != nullptr && !renderer_->drawing()) {
    // Rests until it is drawn again (Draw wakes it), so a headless battle does not visit it.
    if (!points_.empty() || lastRecorded_) Clear();
    SetTicking(kLateUpdate, false);
    return;
  }
  Record();
}

void TrailRenderer::Record() {
  // `time` the field hides the component's clock.
  const double now = Component::time().timePrecise();
  Expire(now);
  if (!emitting) return;
  const Vec3 position = transform().position();
  if (lastRecorded_ && Vec3::Distance(*lastRecorded_, position) < minVertexDistance) return;
  points_.push_back(Point{position, now});
  lastRecorded_ = position;
}

std::size_t TrailRenderer::BuildTriangles(const Camera& camera, std::vector<Vertex>& out) const {
  if (time <= 0.0f) return 0;
  const double now = Component::time().timePrecise();
  const float pixelsPerUnit = camera.PixelsPerUnit();
  std::vector<StripPoint> strip;
  strip.reserve(points_.size() + 1);
  const auto add = [&](Vec3 position, double born) {
    const float f = std::clamp(static_cast<float>((now - born) / static_cast<double>(time)), 0.0f, 1.0f);
    Color color = MixColor(startColor, endColor, f);
    color.a *= 1.0f - f;
    strip.push_back(StripPoint{camera.WorldToScreenPoint(position),
                               (startWidth + (endWidth - startWidth) * f) * pixelsPerUnit, color});
  };
  // Head first: the object itself, then the recorded points from newest to oldest.
  if (emitting) add(transform().position(), now);
  for (auto it = points_.rbegin(); it != points_.rend(); ++it) add(it->position, it->born);
  return AppendStrip(strip, false, out);
}

void TrailRenderer::Draw(DrawContext& context) {
  if (!IsTicking(kLateUpdate)) {
    // Drawn again after frames that were not: this frame's point, as LateUpdate would have
    // taken it (nothing moves between the two).
    SetTicking(kLateUpdate, true);
    Record();
  }
  vertices_.clear();
  if (BuildTriangles(*context.camera, vertices_) == 0) return;
  if (!BoundsMeet(vertices_, context.viewport)) return;
  context.backend.DrawTriangles(0, vertices_);
}

}  // namespace engine
