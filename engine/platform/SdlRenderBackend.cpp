/*
 * Draws frames through an SDL renderer and keeps the textures it creates in a map by id. A frame
 * runs from BeginFrame through the draw calls, in the order they are made, to EndFrame, which
 * shows it. Draws look their texture up with Find, so an id without an entry makes DrawTexture do
 * nothing and DrawTriangles use vertex colours alone. A requested capture is taken inside
 * EndFrame.
 */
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
  // Rows are packed with four bytes per pixel: in a frame 10 wide, pixel (3, 2) starts at byte (2
  // * 10 + 3) * 4 = 92.
  const std::size_t index =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  return Color{rgba[index] / 255.0f, rgba[index + 1] / 255.0f, rgba[index + 2] / 255.0f,
               rgba[index + 3] / 255.0f};
}

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderBackend::~SdlRenderBackend() {
  // Textures go before the renderer, because SDL frees a renderer's remaining textures with it and
  // the pointers here would then dangle.
  for (const auto& [id, texture] : textures_) SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer_);
}

SDL_Texture* SdlRenderBackend::Find(TextureId id) const {
  auto it = textures_.find(id);
  return it != textures_.end() ? it->second : nullptr;
}

void SdlRenderBackend::UploadTexture(TextureId id, const Image& image) {
  // Dropping the old texture first lets an upload replace a used id without a leak. It also means
  // that an empty image or a failed creation leaves the id with no texture.
  ReleaseTexture(id);
  if (image.width <= 0 || image.height <= 0) return;
  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                           image.width, image.height);
  if (texture == nullptr) {
    Log::Warning("Texture {} ({}x{}) could not be created: {}", id, image.width, image.height,
                 SDL_GetError());
    return;
  }
  SDL_UpdateTexture(texture, nullptr, image.rgba.data(), image.width * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  textures_[id] = texture;
}

void SdlRenderBackend::ReleaseTexture(TextureId id) {
  auto it = textures_.find(id);
  if (it == textures_.end()) return;
  SDL_DestroyTexture(it->second);
  textures_.erase(it);
}

void SdlRenderBackend::DrawTexture(TextureId id, PixelRect source, PixelRect destination, float rotation,
                                   Color tint) {
  SDL_Texture* texture = Find(id);
  if (texture == nullptr) return;
  // SDL keeps the tint on the texture itself, so it is set on every draw; otherwise the previous
  // draw's tint would carry over.
  SDL_SetTextureColorMod(texture, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
  SDL_SetTextureAlphaMod(texture, ToByte(tint.a));
  // The source is cut to whole texels (10.7 becomes 10), while the destination keeps its
  // fractions.
  const SDL_Rect src{static_cast<int>(source.x), static_cast<int>(source.y), static_cast<int>(source.width),
                     static_cast<int>(source.height)};
  const SDL_FRect dst{destination.x, destination.y, destination.width, destination.height};
  // SDL turns clockwise on screen; ours is counter-clockwise as in the world.
  SDL_RenderCopyExF(renderer_, texture, &src, &dst, -static_cast<double>(rotation), nullptr, SDL_FLIP_NONE);
}

void SdlRenderBackend::DrawTriangles(TextureId id, std::span<const Vertex> vertices) {
  // Clearing keeps the vector's capacity, so later calls can refill it without allocating.
  vertexScratch_.clear();
  for (const Vertex& vertex : vertices) {
    vertexScratch_.push_back(SDL_Vertex{SDL_FPoint{vertex.x, vertex.y},
                                        SDL_Color{ToByte(vertex.color.r), ToByte(vertex.color.g),
                                                  ToByte(vertex.color.b), ToByte(vertex.color.a)},
                                        SDL_FPoint{vertex.u, vertex.v}});
  }
  // Id 0 stands for untextured. With no index list, SDL takes the vertices three at a time as
  // separate triangles.
  SDL_RenderGeometry(renderer_, id != 0 ? Find(id) : nullptr, vertexScratch_.data(),
                     static_cast<int>(vertexScratch_.size()), nullptr, 0);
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
  // The read must come before the present, after which SDL no longer guarantees the back buffer's
  // contents.
  if (captureRequested_) Capture();
  SDL_RenderPresent(renderer_);
}

void SdlRenderBackend::Capture() {
  // Cleared up front, so one request makes one attempt; if the read fails, lastCapture_ keeps the
  // earlier frame.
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
