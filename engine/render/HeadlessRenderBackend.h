#pragma once

#include <map>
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
  struct TextureDraw {
    TextureId id;
    PixelRect source;
    PixelRect destination;
    float rotation;
    Color tint;
  };

  explicit HeadlessRenderBackend(PixelSize size = {540, 960}) : size_(size) {}

  PixelSize outputSize() const override { return size_; }
  void SetOutputSize(PixelSize size) { size_ = size; }

  void BeginFrame(Color clear) override;
  void FillRect(float x, float y, float width, float height, Color color) override;
  void UploadTexture(TextureId id, const Image& image) override;
  void ReleaseTexture(TextureId id) override;
  void DrawTexture(TextureId id, PixelRect source, PixelRect destination, float rotation,
                   Color tint) override;
  void DrawTriangles(TextureId id, std::span<const Vertex> vertices) override;
  void EndFrame() override;

  // Textures the backend holds now.
  std::size_t textureCount() const { return textureSizes_.size(); }
  bool HasTexture(TextureId id) const { return textureSizes_.contains(id); }

  // Frames ended so far.
  int frameCount() const { return frameCount_; }

  // Off by default: a headless match has no use for the list.
  void SetRecording(bool recording) { recording_ = recording; }
  const std::vector<Fill>& lastFrameFills() const { return lastFills_; }
  const std::vector<TextureDraw>& lastFrameTextureDraws() const { return lastTextureDraws_; }
  // Triangles drawn in the last finished frame (counted whether or not recording is on).
  std::size_t lastFrameTriangles() const { return lastTriangles_; }
  Color lastClearColor() const { return lastClear_; }

 private:
  PixelSize size_;
  int frameCount_ = 0;
  bool recording_ = false;
  Color currentClear_;
  Color lastClear_;
  std::vector<Fill> currentFills_;
  std::vector<Fill> lastFills_;
  std::vector<TextureDraw> currentTextureDraws_;
  std::vector<TextureDraw> lastTextureDraws_;
  std::size_t currentTriangles_ = 0;
  std::size_t lastTriangles_ = 0;
  std::map<TextureId, PixelSize> textureSizes_;
};

}  // namespace engine
