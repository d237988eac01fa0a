#pragma once

#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlasBuilder.h"
#include "engine/storage/ContentFiles.h"
#include "tests/support/TestWorld.h"

namespace kelvora_test {

// A test world that draws: a recording headless output, the shipped sprite atlas (unless the
// test draws no sprites) and a camera at the origin. With the defaults one world unit is 96
// output pixels and the world origin lands on (270, 480).
struct RenderedScene {
  explicit RenderedScene(float frameStep = 1.0f / 60.0f, engine::PixelSize output = {540, 960},
                         bool withAtlas = true)
      : test(frameStep) {
    auto owned = std::make_unique<engine::HeadlessRenderBackend>(output);
    owned->SetRecording(true);
    backend = owned.get();
    renderer = &test.world().AddSubsystem<engine::Renderer>(std::move(owned));
    if (withAtlas) engine::BuildSpriteAtlas(*renderer, engine::ContentRoot() / "sprites.json");
    camera = &test.CreateObject("Main Camera").AddComponent<engine::Camera>();
  }

  const std::vector<engine::HeadlessRenderBackend::TextureDraw>& draws() const {
    return backend->lastFrameTextureDraws();
  }

  TestWorld test;
  engine::HeadlessRenderBackend* backend = nullptr;
  engine::Renderer* renderer = nullptr;
  engine::Camera* camera = nullptr;
};

}  // namespace kelvora_test
