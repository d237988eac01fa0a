#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlasBuilder.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/ContentFiles.h"

namespace {

// One frame of a busy battle as the headless backend sees it: every sprite is projected,
// culled and sent, so the figure is the engine's own cost per frame without a GPU.
void BM_RenderFrame2000Sprites(benchmark::State& state) {
  engine::World world;
  engine::Renderer& renderer = world.AddSubsystem<engine::Renderer>(
      std::make_unique<engine::HeadlessRenderBackend>(engine::PixelSize{1080, 1920}));
  engine::BuildSpriteAtlas(renderer, engine::ContentRoot() / "sprites.json");
  engine::Scene& scene = world.scenes().CreateScene("Bench");
  scene.CreateObject("Main Camera").AddComponent<engine::Camera>().orthographicSize = 9.6f;

  // A grid of cells, drones and shots filling the view (about 10 x 19 units).
  constexpr std::array<const char*, 6> kSprites{"rounded_cell", "glyph_laser", "drone_fighter",
                                                "circle",       "triangle",    "spark"};
  constexpr int kSpriteCount = 2000;
  for (int i = 0; i < kSpriteCount; ++i) {
    engine::GameObject& object = scene.CreateObject("sprite");
    const auto column = static_cast<float>(i % 40);
    const auto row = static_cast<float>(i / 40);
    object.transform().SetPosition({-5.0f + column * 0.25f, -9.0f + row * 0.36f, 0.0f});
    object.transform().SetRotation(static_cast<float>(i % 360));
    auto& sprite = object.AddComponent<engine::SpriteRenderer>(
        kSprites[static_cast<std::size_t>(i) % kSprites.size()], engine::Color::FromHex(0x40A0FF), i % 4);
    sprite.SetSize({0.3f, 0.3f});
  }

  // Text labels join here once the text widget lands: 200 of them over the sprites.

  world.Step(1.0f / 60.0f);  // runs the Start pass
  for (auto _ : state) world.Step(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * kSpriteCount);
}
BENCHMARK(BM_RenderFrame2000Sprites)->Unit(benchmark::kMicrosecond);

}  // namespace
