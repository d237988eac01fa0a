#include "engine/render/HeadlessRenderBackend.h"

#include <utility>

namespace engine {

void HeadlessRenderBackend::BeginFrame(Color clear) {
  currentClear_ = clear;
  currentFills_.clear();
}

void HeadlessRenderBackend::FillRect(float x, float y, float width, float height, Color color) {
  if (recording_) currentFills_.push_back({PixelRect{x, y, width, height}, color});
}

void HeadlessRenderBackend::EndFrame() {
  ++frameCount_;
  lastClear_ = currentClear_;
  std::swap(lastFills_, currentFills_);
  currentFills_.clear();
}

}  // namespace engine
