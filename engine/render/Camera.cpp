/*
 * Keeps the camera registered with the renderer while enabled and converts between world, canvas
 * and output positions. The conversions all centre on the camera's position and flip y. The canvas
 * one uses the fixed reference height, while the screen ones go through the letterboxed viewport,
 * whose origin shifts the result past the bars. Mapping is worked out afresh on each call, so a
 * resized output takes effect at once.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace engine {

Camera* Camera::main(World& world) {
  Renderer* renderer = world.GetSubsystem<Renderer>();
  return renderer != nullptr ? renderer->mainCamera() : nullptr;
}

void Camera::OnEnable() {
  if (Renderer* renderer = world().GetSubsystem<Renderer>()) renderer->RegisterCamera(*this);
}

void Camera::OnDisable() {
  if (Renderer* renderer = world().GetSubsystem<Renderer>()) renderer->UnregisterCamera(*this);
}

CanvasMapping Camera::Mapping() const {
  // Without a renderer the camera maps onto the canvas itself, one canvas unit a pixel.
  if (Renderer* renderer = world().GetSubsystem<Renderer>())
    return ComputeLetterbox(renderer->backend().outputSize());
  return CanvasMapping{};
}

float Camera::PixelsPerUnit() const {
  if (orthographicSize <= 0.0f) return 0.0f;
  // With `orthographicSize` 5, a viewport 960 pixels high gives 960 / 10 = 96 pixels per unit.
  return Mapping().viewport().height / (2.0f * orthographicSize);
}

float Camera::CanvasUnitsPerUnit() const {
  if (orthographicSize <= 0.0f) return 0.0f;
  return kCanvasHeight / (2.0f * orthographicSize);
}

Vec2 Camera::WorldToCanvasPoint(Vec3 world) const {
  const float perUnit = CanvasUnitsPerUnit();
  const Vec3 eye = transform().position();
  // With `orthographicSize` 5 a unit spans 192 canvas units, so a point one unit above the camera
  // lands at y 960 - 192 = 768.
  return {kCanvasWidth * 0.5f + (world.x - eye.x) * perUnit,
          kCanvasHeight * 0.5f - (world.y - eye.y) * perUnit};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
  const PixelRect viewport = Mapping().viewport();
  const float ppu = viewport.height / (2.0f * orthographicSize);
  const Vec3 eye = transform().position();
  return {viewport.x + viewport.width * 0.5f + (world.x - eye.x) * ppu,
          viewport.y + viewport.height * 0.5f - (world.y - eye.y) * ppu};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
  const PixelRect viewport = Mapping().viewport();
  const float ppu = viewport.height / (2.0f * orthographicSize);
  // An empty output has a viewport of height 0, which would mean dividing by zero below.
  if (ppu <= 0.0f) return transform().position();
  const Vec3 eye = transform().position();
  // Undoes WorldToScreenPoint for x and y. Nothing is clamped, so a position over the bars gives a
  // point outside the visible area.
  return {eye.x + (screen.x - viewport.x - viewport.width * 0.5f) / ppu,
          eye.y - (screen.y - viewport.y - viewport.height * 0.5f) / ppu, 0.0f};
}

}  // namespace engine
