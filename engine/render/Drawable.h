#pragma once

#include <cstddef>

#include "engine/core/Component.h"
#include "engine/render/CanvasMapping.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Camera;
class Renderer;

// Which pass draws an element: the world through the main camera, then the canvas on top.
enum class DrawSpace { World, Canvas };

struct DrawContext {
  RenderBackend& backend;
  Renderer& renderer;
  // Canvas units to output pixels.
  const CanvasMapping& canvas;
  // The canvas area in output pixels; nothing is drawn outside it.
  PixelRect viewport;
  // The main camera; world elements are only drawn when there is one.
  const Camera* camera;
};

// A component that draws. It is registered with the world's renderer while it is active and
// enabled; within a pass, lower sorting orders are drawn first and equal ones in the order they
// were enabled. Subclasses that override OnEnable or OnDisable call these first.
class Drawable : public Component {
 public:
  int sortingOrder = 0;

  virtual DrawSpace drawSpace() const = 0;
  virtual void Draw(DrawContext& context) = 0;
  // Called instead of Draw on a frame the renderer does not draw, so state others read between
  // frames (an interface's layout) is still brought up to date.
  virtual void SkipDraw(const DrawContext& /*context*/) {}

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Renderer;
  // Its place in the renderer's list while registered, so pooled carriers come and go in O(1).
  std::size_t rendererSlot_ = static_cast<std::size_t>(-1);
};

}  // namespace engine
