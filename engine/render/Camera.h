#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/CanvasMapping.h"

namespace engine {

// An orthographic camera looking down the z axis at its object's position. It shows
// 2 x orthographicSize world units from the bottom to the top of the canvas (world y points up,
// screen y down) and as much across as the canvas's aspect gives. The first enabled camera is
// the main one.
class Camera final : public Component {
 public:
  float orthographicSize = 5.0f;

  // The main camera of a world, or null.
  static Camera* main(World& world);

  // Output pixels (window coordinates) <-> world coordinates (z 0).
  Vec2 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec2 screen) const;
  // World coordinates (z 0) -> reference canvas units, whatever the output's size.
  Vec2 WorldToCanvasPoint(Vec3 world) const;
  // How many canvas units one world unit spans.
  float CanvasUnitsPerUnit() const;
  // World units per output pixel's reciprocal: how many pixels one world unit spans.
  float PixelsPerUnit() const;
  // Half the visible width in world units.
  float HalfWidth() const { return orthographicSize * kCanvasWidth / kCanvasHeight; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  CanvasMapping Mapping() const;
};

}  // namespace engine
