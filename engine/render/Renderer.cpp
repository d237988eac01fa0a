#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/render/ScreenRect.h"

namespace engine {
namespace {

// Bars are the clear colour at this brightness, so a resized window still reads as one scene.
constexpr float kBarShade = 0.5f;

}  // namespace

Renderer::Renderer(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {}

Renderer::~Renderer() = default;

void Renderer::SetBackend(std::unique_ptr<RenderBackend> backend) {
  backend_ = std::move(backend);
}

Color Renderer::barColor() const {
  return clearColor_.Darker(kBarShade).WithAlpha(1.0f);
}

void Renderer::Register(ScreenRect& rect) {
  if (IsRegistered(rect)) return;
  rects_.push_back(&rect);
}

void Renderer::Unregister(ScreenRect& rect) {
  std::erase(rects_, &rect);
}

bool Renderer::IsRegistered(const ScreenRect& rect) const {
  return std::find(rects_.begin(), rects_.end(), &rect) != rects_.end();
}

void Renderer::Render(World& /*world*/) {
  const PixelSize output = backend_->outputSize();
  if (output.width <= 0 || output.height <= 0) return;  // minimised: nothing to show
  mapping_ = ComputeLetterbox(output);
  const PixelRect viewport = mapping_.viewport();

  drawOrder_.assign(rects_.begin(), rects_.end());
  std::stable_sort(drawOrder_.begin(), drawOrder_.end(), [](const ScreenRect* a, const ScreenRect* b) {
    return a->sortingOrder < b->sortingOrder;
  });

  backend_->BeginFrame(barColor());
  backend_->FillRect(viewport.x, viewport.y, viewport.width, viewport.height, clearColor_.WithAlpha(1.0f));
  for (const ScreenRect* rect : drawOrder_) {
    if (rect->color.a <= 0.0f) continue;
    // Clipped to the canvas so nothing spills into the bars.
    const PixelRect pixels = Intersect(mapping_.Map(rect->x, rect->y, rect->width, rect->height), viewport);
    if (pixels.empty()) continue;
    backend_->FillRect(pixels.x, pixels.y, pixels.width, pixels.height, rect->color);
  }
  backend_->EndFrame();
}

}  // namespace engine
