/*
 * Owns the backend, the texture pixels and the list of drawables, and runs one frame from them.
 * Each drawable stores its own slot in the list, which makes registering and unregistering
 * constant-time apart from compaction; removal leaves a null that CloseHoles later squeezes out.
 * Render either sorts and draws, or, with drawing off, walks the list for SkipDraw.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"

namespace engine {
namespace {

// Bars are the clear colour at this brightness, so a resized window still reads as one scene.
constexpr float kBarShade = 0.5f;

}  // namespace

Renderer::Renderer(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {}

Renderer::~Renderer() = default;

void Renderer::SetBackend(std::unique_ptr<RenderBackend> backend) {
  backend_ = std::move(backend);
  // Textures go up under their old ids, so ids held by sprites and drawables stay valid.
  for (const auto& [id, image] : textures_) backend_->UploadTexture(id, image);
}

Color Renderer::barColor() const {
  return clearColor_.Darker(kBarShade).WithAlpha(1.0f);
}

TextureId Renderer::CreateTexture(Image image) {
  // Incremented before use, so the first id is 1 and 0 stays free for "no texture".
  const TextureId id = ++lastTextureId_;
  backend_->UploadTexture(id, image);
  textures_.emplace(id, std::move(image));
  return id;
}

void Renderer::UpdateTexture(TextureId id, Image image) {
  auto it = textures_.find(id);
  if (it == textures_.end()) return;
  backend_->UploadTexture(id, image);
  it->second = std::move(image);
}

void Renderer::DestroyTexture(TextureId id) {
  if (textures_.erase(id) > 0) backend_->ReleaseTexture(id);
}

const Image* Renderer::textureImage(TextureId id) const {
  auto it = textures_.find(id);
  return it != textures_.end() ? &it->second : nullptr;
}

void Renderer::Register(Drawable& drawable) {
  if (IsRegistered(drawable)) return;
  // Compacts only when more than 32 slots and over half the list are empty: 100 slots with 51
  // holes are compacted, with 40 they are not. Never during a walk, since moving entries would
  // upset Render's index.
  if (!walking_ && holes_ > 32 && holes_ * 2 > drawables_.size()) CloseHoles();
  drawable.rendererSlot_ = drawables_.size();
  drawables_.push_back(&drawable);
}

void Renderer::Unregister(Drawable& drawable) {
  if (!IsRegistered(drawable)) return;
  drawables_[drawable.rendererSlot_] = nullptr;
  // The largest size_t lies past the end of the list, so IsRegistered fails its range check.
  drawable.rendererSlot_ = static_cast<std::size_t>(-1);
  ++holes_;
}

bool Renderer::IsRegistered(const Drawable& drawable) const {
  // The slot alone proves nothing, as it may belong to another drawable; the pointer stored there
  // must match too.
  return drawable.rendererSlot_ < drawables_.size() && drawables_[drawable.rendererSlot_] == &drawable;
}

void Renderer::CloseHoles() {
  std::size_t kept = 0;
  for (Drawable* drawable : drawables_) {
    if (drawable == nullptr) continue;
    drawable->rendererSlot_ = kept;
    // Writing in place works because `kept` never passes the entry being read. Order is kept,
    // which the sort relies on for ties.
    drawables_[kept++] = drawable;
  }
  drawables_.resize(kept);
  holes_ = 0;
}

void Renderer::RegisterCamera(Camera& camera) {
  if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
}

void Renderer::UnregisterCamera(Camera& camera) {
  std::erase(cameras_, &camera);
}

void Renderer::Render(World& /*world*/) {
  const PixelSize output = backend_->outputSize();
  if (output.width <= 0 || output.height <= 0) return;  // minimised: nothing to show
  mapping_ = ComputeLetterbox(output);
  const PixelRect viewport = mapping_.viewport();
  if (!drawing_) {
    backend_->BeginFrame(barColor());
    const DrawContext context{*backend_, *this, mapping_, viewport, mainCamera()};
    if (holes_ > 0) CloseHoles();
    walking_ = true;
    // By index, and nulls skipped: a drawable may register or unregister others meanwhile.
    for (std::size_t i = 0; i < drawables_.size(); ++i) {
      Drawable* drawable = drawables_[i];
      if (drawable == nullptr) continue;
      if (drawable->drawSpace() == DrawSpace::World && context.camera == nullptr) continue;
      drawable->SkipDraw(context);
    }
    walking_ = false;
    backend_->EndFrame();
    return;
  }

  // World first, then canvas; within each, by sorting order, ties in registration order.
  if (holes_ > 0) CloseHoles();
  drawOrder_.assign(drawables_.begin(), drawables_.end());
  std::stable_sort(drawOrder_.begin(), drawOrder_.end(), [](const Drawable* a, const Drawable* b) {
    const bool aCanvas = a->drawSpace() == DrawSpace::Canvas;
    const bool bCanvas = b->drawSpace() == DrawSpace::Canvas;
    // When only one is on the canvas, the world one goes first whatever the sorting orders.
    if (aCanvas != bCanvas) return !aCanvas;
    return a->sortingOrder < b->sortingOrder;
  });

  backend_->BeginFrame(barColor());
  // BeginFrame painted the whole output in the bar colour; this covers the canvas and leaves the
  // bars.
  backend_->FillRect(viewport.x, viewport.y, viewport.width, viewport.height, clearColor_.WithAlpha(1.0f));
  DrawContext context{*backend_, *this, mapping_, viewport, mainCamera()};
  for (Drawable* drawable : drawOrder_) {
    if (drawable->drawSpace() == DrawSpace::World && context.camera == nullptr) continue;
    drawable->Draw(context);
  }
  backend_->EndFrame();
}

}  // namespace engine
