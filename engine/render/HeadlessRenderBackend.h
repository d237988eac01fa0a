#pragma once

#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

// Draws nothing. It counts frames and, when asked to, keeps the fills of the last finished
// frame so headless runs can check what a window would have shown.
class HeadlessRenderBackend final : public RenderBackend {
 public:
  struct Fill {
    PixelRect rect;
    Color color;
  };

  explicit HeadlessRenderBackend(PixelSize size = {540, 960}) : size_(size) {}

  PixelSize outputSize() const override { return size_; }
  void SetOutputSize(PixelSize size) { size_ = size; }

  void BeginFrame(Color clear) override;
  void FillRect(float x, float y, float width, float height, Color color) override;
  void EndFrame() override;

  // Frames ended so far.
  int frameCount() const { return frameCount_; }

  // Off by default: a headless match has no use for the list.
  void SetRecording(bool recording) { recording_ = recording; }
  const std::vector<Fill>& lastFrameFills() const { return lastFills_; }
  Color lastClearColor() const { return lastClear_; }

 private:
  PixelSize size_;
  int frameCount_ = 0;
  bool recording_ = false;
  Color currentClear_;
  Color lastClear_;
  std::vector<Fill> currentFills_;
  std::vector<Fill> lastFills_;
};

}  // namespace engine
