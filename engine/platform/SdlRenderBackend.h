#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "engine/render/RenderBackend.h"

// Platform-only header: game code never includes it (it names SDL types).
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

// The pixels of one finished frame, RGBA, rows top to bottom.
struct FrameCapture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  // The pixel at (x, y); a point outside the frame reads as transparent black.
  Color At(int x, int y) const;
};

// Draws through an SDL renderer, which it owns (it is destroyed with the backend, before the
// window it belongs to).
class SdlRenderBackend final : public RenderBackend {
 public:
  explicit SdlRenderBackend(SDL_Renderer* renderer);
  ~SdlRenderBackend() override;
  SdlRenderBackend(const SdlRenderBackend&) = delete;
  SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

  PixelSize outputSize() const override;
  void BeginFrame(Color clear) override;
  void FillRect(float x, float y, float width, float height, Color color) override;
  void UploadTexture(TextureId id, const Image& image) override;
  void ReleaseTexture(TextureId id) override;
  void DrawTexture(TextureId id, PixelRect source, PixelRect destination, float rotation,
                   Color tint) override;
  void DrawTriangles(TextureId id, std::span<const Vertex> vertices) override;
  void EndFrame() override;

  // Reads back the next frame just before it is shown (screenshots, window checks).
  void CaptureNextFrame() { captureRequested_ = true; }
  const std::optional<FrameCapture>& lastCapture() const { return lastCapture_; }

 private:
  void Capture();

  SDL_Texture* Find(TextureId id) const;

  SDL_Renderer* renderer_;
  std::map<TextureId, SDL_Texture*> textures_;
  std::vector<SDL_Vertex> vertexScratch_;
  bool captureRequested_ = false;
  std::optional<FrameCapture> lastCapture_;
};

}  // namespace engine
