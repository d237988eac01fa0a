/*
 * Stands in for a window by remembering instead of drawing. Draw calls between BeginFrame and
 * EndFrame gather in the current set, and EndFrame moves that set to the last set that the getters
 * read, so a half-built frame is not seen there. Fills and texture draws are kept only while
 * recording is on.
 */
#include "engine/render/HeadlessRenderBackend.h"

#include <utility>

namespace engine {

void HeadlessRenderBackend::BeginFrame(Color clear) {
  currentClear_ = clear;
  currentFills_.clear();
  currentTextureDraws_.clear();
  currentTriangles_ = 0;
}

void HeadlessRenderBackend::UploadTexture(TextureId id, const Image& image) {
  textureSizes_[id] = PixelSize{image.width, image.height};
}

void HeadlessRenderBackend::ReleaseTexture(TextureId id) {
  textureSizes_.erase(id);
}

void HeadlessRenderBackend::DrawTexture(TextureId id, PixelRect source, PixelRect destination, float rotation,
                                        Color tint) {
  if (recording_) currentTextureDraws_.push_back({id, source, destination, rotation, tint});
}

void HeadlessRenderBackend::DrawTriangles(TextureId /*id*/, std::span<const Vertex> vertices) {
  currentTriangles_ += vertices.size() / 3;
}

void HeadlessRenderBackend::FillRect(float x, float y, float width, float height, Color color) {
  if (recording_) currentFills_.push_back({PixelRect{x, y, width, height}, color});
}

void HeadlessRenderBackend::EndFrame() {
  ++frameCount_;
  lastClear_ = currentClear_;
  // Swapping hands over the finished list without copying it; the older list is then emptied for
  // reuse.
  std::swap(lastFills_, currentFills_);
  currentFills_.clear();
  std::swap(lastTextureDraws_, currentTextureDraws_);
  currentTextureDraws_.clear();
  lastTriangles_ = currentTriangles_;
}

}  // namespace engine
