#include "engine/platform/SdlRenderBackend.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

void SetDrawColor(SDL_Renderer* renderer, Color color) {
  SDL_SetRenderDrawColor(renderer, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
}

}  // namespace

Color FrameCapture::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color{0.0f, 0.0f, 0.0f, 0.0f};
  const std::size_t index =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  return Color{rgba[index] / 255.0f, rgba[index + 1] / 255.0f, rgba[index + 2] / 255.0f,
               rgba[index + 3] / 255.0f};
}

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderBackend::~SdlRenderBackend() {
  SDL_DestroyRenderer(renderer_);
}

PixelSize SdlRenderBackend::outputSize() const {
  PixelSize size;
  if (SDL_GetRendererOutputSize(renderer_, &size.width, &size.height) != 0) return PixelSize{};
  return size;
}

void SdlRenderBackend::BeginFrame(Color clear) {
  SetDrawColor(renderer_, clear.WithAlpha(1.0f));
  SDL_RenderClear(renderer_);
}

void SdlRenderBackend::FillRect(float x, float y, float width, float height, Color color) {
  SetDrawColor(renderer_, color);
  const SDL_FRect rect{x, y, width, height};
  SDL_RenderFillRectF(renderer_, &rect);
}

void SdlRenderBackend::EndFrame() {
  if (captureRequested_) Capture();
  SDL_RenderPresent(renderer_);
}

void SdlRenderBackend::Capture() {
  captureRequested_ = false;
  FrameCapture capture;
  const PixelSize size = outputSize();
  capture.width = size.width;
  capture.height = size.height;
  capture.rgba.resize(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * 4);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, capture.rgba.data(), size.width * 4) !=
      0) {
    Log::Warning("Frame capture failed: {}", SDL_GetError());
    return;
  }
  lastCapture_ = std::move(capture);
}

}  // namespace engine
