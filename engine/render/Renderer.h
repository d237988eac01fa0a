#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/render/CanvasMapping.h"
#include "engine/render/Color.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class ScreenRect;

// Draws the screen-space elements of the world once per frame, after LateUpdate. Elements lie
// on the reference canvas, which is letterboxed into the backend's output: the canvas is
// cleared to the clear colour, the bars around it to a darker shade of it.
class Renderer final : public Subsystem {
 public:
  explicit Renderer(std::unique_ptr<RenderBackend> backend);
  ~Renderer() override;

  RenderBackend& backend() { return *backend_; }
  // Swaps the output (a window opened after the world was built); elements stay registered.
  void SetBackend(std::unique_ptr<RenderBackend> backend);

  Color clearColor() const { return clearColor_; }
  void SetClearColor(Color color) { clearColor_ = color; }
  Color barColor() const;

  // Screen rectangles register themselves while they are active and enabled. Registering
  // twice keeps one entry; drawing order among equal sorting orders is registration order.
  void Register(ScreenRect& rect);
  void Unregister(ScreenRect& rect);
  bool IsRegistered(const ScreenRect& rect) const;
  std::size_t registeredCount() const { return rects_.size(); }

  // The canvas placement used by the last frame drawn.
  const CanvasMapping& mapping() const { return mapping_; }

  void Render(World& world) override;

 private:
  std::unique_ptr<RenderBackend> backend_;
  Color clearColor_ = Color{0.0f, 0.0f, 0.0f, 1.0f};
  CanvasMapping mapping_;
  std::vector<ScreenRect*> rects_;
  std::vector<const ScreenRect*> drawOrder_;  // reused each frame
};

}  // namespace engine
