/*
 * Builds sprite atlases from JSON files on a headless renderer, then inspects the resulting pages,
 * sprite rectangles and pixels. The shipped file is checked for completeness, packing, repeatable
 * output and painted shapes, and a renderer with drawing off must give the same layout with blank
 * pages. Files written to a temporary folder cover what the shipped one can't: pages that
 * overflow, and faulty input that must be reported by file and field. No frame is ever stepped,
 * because the build alone fills the pages.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlasBuilder.h"
#include "engine/storage/ContentFiles.h"
#include "engine/storage/JsonReader.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::PixelRect;
using engine::Renderer;
using engine::Sprite;

// The same file RenderedScene loads, so a fault in the shipped data shows up here as well as in
// the scene tests.
std::filesystem::path ShippedSprites() {
  return engine::ContentRoot() / "sprites.json";
}

// A renderer on its own, without a world, camera or recording. The renderer owns the backend and
// `backend` only borrows it, so the pointer is good for as long as `renderer` lives.
struct AtlasFixture {
  AtlasFixture() {
    auto owned = std::make_unique<engine::HeadlessRenderBackend>();
    // Taken before the move below, which leaves `owned` null.
    backend = owned.get();
    renderer = std::make_unique<Renderer>(std::move(owned));
  }
  engine::HeadlessRenderBackend* backend = nullptr;
  std::unique_ptr<Renderer> renderer;
};

// RGBA of the sprite pixel under a point in sprite units (origin at the centre, y up, 1 unit is
// half the shorter side).
std::array<int, 4> PixelAt(const Renderer& renderer, const Sprite& sprite, float u, float v) {
  const engine::Image* page = renderer.textureImage(sprite.texture);
  // For a 90 by 40 sprite the unit is 20 pixels, so v runs from -1 to 1 but u from -2.25 to 2.25.
  const float unit = std::min(sprite.source.width, sprite.source.height) * 0.5f;
  // In a 64 by 64 sprite u = 0.5 gives 32 + 16 = 48. The clamp matters at the far edge: u = 1
  // gives 64, one past the last column, and becomes 63.
  const int x = std::clamp(static_cast<int>(sprite.source.width * 0.5f + u * unit), 0,
                           static_cast<int>(sprite.source.width) - 1);
  // Subtracted because v points up while rows count down: v = 0.5 in the same sprite is row 16.
  const int y = std::clamp(static_cast<int>(sprite.source.height * 0.5f - v * unit), 0,
                           static_cast<int>(sprite.source.height) - 1);
  const std::uint8_t* p =
      page->At(static_cast<int>(sprite.source.x) + x, static_cast<int>(sprite.source.y) + y);
  return {p[0], p[1], p[2], p[3]};
}

// The comparisons are strict, so rectangles that only touch do not overlap: one from 0 to 10 and
// one starting at 10 are apart. The spacing check in ExpectPackedApart depends on this.
bool Overlap(const PixelRect& a, const PixelRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Moves every side outwards by `by`, so the width and height grow by twice that and the centre
// stays put.
PixelRect Grown(const PixelRect& r, float by) {
  return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

// Every sprite inside one of the pages with the padding all round, and at least the padding
// between any two sprites of a page.
void ExpectPackedApart(const Renderer& renderer, const std::vector<engine::TextureId>& pages,
                       const std::vector<const Sprite*>& sprites) {
  for (const Sprite* sprite : sprites) {
    // An ASSERT here leaves only this helper, not the test that called it. Sprites must be
    // non-null, so callers check their lookups first.
    ASSERT_NE(std::find(pages.begin(), pages.end(), sprite->texture), pages.end()) << sprite->name;
    const engine::Image* page = renderer.textureImage(sprite->texture);
    ASSERT_NE(page, nullptr);
    EXPECT_LE(page->width, engine::kSpriteAtlasPageSize);
    EXPECT_LE(page->height, engine::kSpriteAtlasPageSize);
    EXPECT_GE(sprite->source.x, engine::kSpriteAtlasPadding) << sprite->name;
    EXPECT_GE(sprite->source.y, engine::kSpriteAtlasPadding) << sprite->name;
    EXPECT_LE(sprite->source.x + sprite->source.width, page->width - engine::kSpriteAtlasPadding)
        << sprite->name;
    EXPECT_LE(sprite->source.y + sprite->source.height, page->height - engine::kSpriteAtlasPadding)
        << sprite->name;
  }
  // Growing both sprites by half the padding turns the gap rule into an overlap test. With a
  // padding of 4, sprites 3 apart would each grow by 2 and overlap by 1, while sprites exactly 4
  // apart would just touch and pass.
  const float half = engine::kSpriteAtlasPadding * 0.5f;
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    // Starting at i + 1 visits each pair once and never compares a sprite with itself, which would
    // always overlap.
    for (std::size_t j = i + 1; j < sprites.size(); ++j) {
      // Rectangles are relative to their own page, so equal coordinates on different pages are no
      // conflict.
      if (sprites[i]->texture != sprites[j]->texture) continue;
      EXPECT_FALSE(Overlap(Grown(sprites[i]->source, half), Grown(sprites[j]->source, half)))
          << sprites[i]->name << " and " << sprites[j]->name;
    }
  }
}

TEST(SpriteAtlas, PacksEveryShippedSpriteApartOnItsPages) {
  AtlasFixture fixture;
  const std::vector<engine::TextureId> pages = engine::BuildSpriteAtlas(*fixture.renderer, ShippedSprites());
  ASSERT_FALSE(pages.empty());
  // One backend texture for each page, and none besides.
  EXPECT_EQ(fixture.backend->textureCount(), pages.size());

  // Read again as plain JSON, so the expected values come from the data and not from the builder
  // under test.
  const nlohmann::json file = engine::LoadJsonFile(ShippedSprites());
  const engine::SpriteAtlas& atlas = fixture.renderer->atlas();
  EXPECT_EQ(atlas.size(), file["sprites"].size());

  // The pictures the game and the interface ask for by name.
  for (const char* name : {"square",        "rounded_cell", "circle",        "ring",        "triangle",
                           "cone",          "bar",          "glyph_shield",  "glyph_heal",  "glyph_warden",
                           "glyph_stat",    "glyph_unit",   "glyph_barrage", "glyph_laser", "drone_scout",
                           "drone_fighter", "drone_bomber", "coin",          "gem",         "spark"}) {
    // The loop below asks only for names that are in the file, so it would not notice one being
    // removed. This list does.
    EXPECT_NE(atlas.Find(name), nullptr) << name;
  }

  std::vector<const Sprite*> sprites;
  for (const nlohmann::json& entry : file["sprites"]) {
    const std::string name = entry["name"];
    const Sprite* sprite = atlas.Find(name);
    ASSERT_NE(sprite, nullptr) << name;
    sprites.push_back(sprite);
    // A size is either one number for a square or a [width, height] pair.
    const nlohmann::json& size = entry["size"];
    EXPECT_EQ(sprite->source.width, size.is_array() ? size[0].get<int>() : size.get<int>()) << name;
    EXPECT_EQ(sprite->source.height, size.is_array() ? size[1].get<int>() : size.get<int>()) << name;
    // The entry's own value wins, then the file's default, then 100.
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, entry.value("pixelsPerUnit", file.value("pixelsPerUnit", 100.0f)))
        << name;
  }
  ExpectPackedApart(*fixture.renderer, pages, sprites);

  // Building again gives the same pixels (nothing depends on a window or on chance).
  AtlasFixture again;
  const std::vector<engine::TextureId> pagesAgain =
      engine::BuildSpriteAtlas(*again.renderer, ShippedSprites());
  ASSERT_EQ(pagesAgain.size(), pages.size());
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // Pages are matched by position, and each id is looked up in the renderer that returned it.
    EXPECT_EQ(again.renderer->textureImage(pagesAgain[i])->rgba,
              fixture.renderer->textureImage(pages[i])->rgba);
  }
}

TEST(SpriteAtlas, ARendererThatDoesNotDrawKnowsEverySpriteButPaintsNone) {
  AtlasFixture painted;
  const std::vector<engine::TextureId> pages = engine::BuildSpriteAtlas(*painted.renderer, ShippedSprites());
  AtlasFixture blank;
  // Has to come before the build, since that is when pages get their pixels.
  blank.renderer->SetDrawing(false);
  const std::vector<engine::TextureId> blankPages =
      engine::BuildSpriteAtlas(*blank.renderer, ShippedSprites());
  ASSERT_EQ(blankPages.size(), pages.size());
  EXPECT_EQ(blank.renderer->atlas().size(), painted.renderer->atlas().size());

  const nlohmann::json file = engine::LoadJsonFile(ShippedSprites());
  for (const nlohmann::json& entry : file["sprites"]) {
    const std::string name = entry["name"];
    const Sprite* want = painted.renderer->atlas().Find(name);
    const Sprite* got = blank.renderer->atlas().Find(name);
    ASSERT_NE(got, nullptr) << name;
    // Code that measures or places sprites must get the same answer whether or not anything was
    // painted.
    EXPECT_EQ(got->source, want->source) << name;
    EXPECT_FLOAT_EQ(got->pixelsPerUnit, want->pixelsPerUnit) << name;
  }
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const engine::Image* page = blank.renderer->textureImage(blankPages[i]);
    EXPECT_EQ(page->width, painted.renderer->textureImage(pages[i])->width);
    EXPECT_EQ(page->height, painted.renderer->textureImage(pages[i])->height);
    // Pages keep their full size but every byte stays zero, alpha included.
    EXPECT_TRUE(std::all_of(page->rgba.begin(), page->rgba.end(), [](std::uint8_t b) { return b == 0; }));
  }
}

TEST(SpriteAtlas, StartsAnotherPageWhenOneIsFull) {
  kelvora_test::TempDir folder;
  nlohmann::json file;
  for (int i = 0; i < 3; ++i)
    file["sprites"].push_back({{"name", "big" + std::to_string(i)}, {"kind", "circle"}, {"size", 600}});
  // Heights run from 40 to 99, all different, so the packer has uneven pieces to place and the
  // spacing check has many pairs to compare.
  for (int i = 0; i < 60; ++i) {
    file["sprites"].push_back({{"name", "small" + std::to_string(i)},
                               {"kind", "square"},
                               {"size", nlohmann::json::array({90, 40 + i})}});
  }
  const std::filesystem::path path = folder.path() / "sprites.json";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the build opens it.
  std::ofstream(path) << file.dump();

  AtlasFixture fixture;
  const std::vector<engine::TextureId> pages = engine::BuildSpriteAtlas(*fixture.renderer, path);
  // Two 600-pixel sprites fit neither side by side nor one above the other.
  EXPECT_GE(pages.size(), 3u);
  std::vector<const Sprite*> sprites;
  for (const nlohmann::json& entry : file["sprites"])
    sprites.push_back(fixture.renderer->atlas().Find(entry["name"].get<std::string>()));
  // Stops the test on a failed lookup, because ExpectPackedApart dereferences every pointer.
  ASSERT_EQ(std::count(sprites.begin(), sprites.end(), nullptr), 0);
  ExpectPackedApart(*fixture.renderer, pages, sprites);
  // The pairs 0-1, 0-2 and 1-2 must all differ, so the big sprites take three pages. The page
  // count above is a lower bound only, which leaves the packer free in how it places the small
  // ones.
  for (int i = 0; i < 3; ++i) {
    for (int j = i + 1; j < 3; ++j)
      EXPECT_NE(sprites[static_cast<std::size_t>(i)]->texture, sprites[static_cast<std::size_t>(j)]->texture);
  }
}

TEST(SpriteAtlas, PaintsWhiteShapesWithSmoothEdges) {
  AtlasFixture fixture;
  engine::BuildSpriteAtlas(*fixture.renderer, ShippedSprites());
  const Renderer& renderer = *fixture.renderer;
  // Returns a copy of the sprite; the name must be one the shipped file defines.
  const auto sprite = [&](const char* name) { return *renderer.atlas().Find(name); };
  const std::array<int, 4> opaqueWhite{255, 255, 255, 255};

  // A point in PixelAt's units and the alpha expected there. Only 0 and 255 are accepted, so a new
  // point must lie clear of the shape's soft edge.
  struct Case {
    const char* sprite;
    float u;
    float v;
    bool opaque;  // else fully transparent
  };
  const Case cases[] = {
      {"circle", 0.0f, 0.0f, true},        {"circle", -0.99f, 0.99f, false},  // centre, corner
      {"ring", 0.0f, 0.0f, false},         {"ring", 0.0f, 0.96f, true},       // hollow, band
      {"rounded_cell", 0.0f, 0.0f, true},  {"rounded_cell", 0.99f, -0.99f, false},
      {"triangle", 0.8f, 0.0f, true},      {"triangle", -0.8f, 0.0f, false},  // points along +x
      {"cone", 0.5f, 0.0f, true},          {"cone", -0.5f, 0.0f, false},      // opens along +x,
      {"cone", 0.5f, 0.3f, true},          {"cone", 0.3f, 0.5f, false},       // 90 degrees wide
      {"square", -0.99f, -0.99f, true},    {"bar", 0.0f, 0.0f, true},
      {"glyph_heal", 0.0f, 0.0f, true},    {"glyph_heal", 0.7f, 0.7f, false},   // a plus sign
      {"glyph_warden", 0.0f, 0.0f, false}, {"glyph_warden", 0.5f, 0.0f, true},  // a gear with a hole
      {"drone_scout", 0.8f, 0.0f, true},   {"drone_scout", 0.0f, 0.8f, false},  // a nose at +x
  };
  // The off-axis cone points pin its angle: (0.5, 0.3) lies about 31 degrees from +x, within the
  // 45 on each side, and (0.3, 0.5) about 59, outside. The circle's corner point is 1.4 units from
  // the centre, well beyond its rim.
  for (const Case& c : cases) {
    const std::array<int, 4> pixel = PixelAt(renderer, sprite(c.sprite), c.u, c.v);
    if (c.opaque) {
      EXPECT_EQ(pixel[3], 255) << c.sprite << " at " << c.u << ", " << c.v;
    } else {
      EXPECT_EQ(pixel[3], 0) << c.sprite << " at " << c.u << ", " << c.v;
    }
  }
  EXPECT_EQ(PixelAt(renderer, sprite("circle"), 0.0f, 0.0f), opaqueWhite);
  EXPECT_EQ(PixelAt(renderer, sprite("bar"), 0.0f, 0.0f), opaqueWhite);

  // Along a row through the circle's middle the alpha rises through in-between values: smooth.
  const Sprite circle = sprite("circle");
  const engine::Image* page = renderer.textureImage(circle.texture);
  const int row = static_cast<int>(circle.source.y + circle.source.height / 2);
  int partial = 0;
  // Covers the left half only, so the row crosses the circle's edge once.
  for (int x = 0; static_cast<float>(x) < circle.source.width / 2; ++x) {
    const int alpha = page->At(static_cast<int>(circle.source.x) + x, row)[3];
    if (alpha > 0 && alpha < 255) ++partial;
  }
  // No partial pixel would mean a hard, jagged edge, and more than two a blurred one.
  EXPECT_GE(partial, 1);
  EXPECT_LE(partial, 2);

  // The cell's rim is shaded darker than its face, still opaque: the bevel.
  const std::array<int, 4> rim = PixelAt(renderer, sprite("rounded_cell"), 0.0f, -0.97f);
  EXPECT_EQ(rim[3], 255);
  // Compared with 255 on the face, checked next. Negative v makes this the lower rim.
  EXPECT_LT(rim[0], 230);
  EXPECT_EQ(PixelAt(renderer, sprite("rounded_cell"), 0.0f, 0.0f), opaqueWhite);

  // Currency icons are authored in their own colours (drawn untinted inline in texts).
  const std::array<int, 4> coin = PixelAt(renderer, sprite("coin"), 0.4f, -0.4f);
  EXPECT_EQ(coin[3], 255);
  // White or grey would have equal red and blue, so a lead of over 100 for red shows that the icon
  // carries its own colour.
  EXPECT_GT(coin[0], coin[2] + 100);

  // The padding repeats the sprite's edge, so a full square stays solid when filtered.
  const Sprite square = sprite("square");
  const engine::Image* squarePage = renderer.textureImage(square.texture);
  // One pixel outside the left edge is still opaque, so filtering at the border blends with the
  // same colour. The next pixel out is already clear. Reading two pixels out stays on the page as
  // long as the padding is at least 2.
  EXPECT_EQ(squarePage->At(static_cast<int>(square.source.x) - 1, static_cast<int>(square.source.y))[3], 255);
  EXPECT_EQ(squarePage->At(static_cast<int>(square.source.x) - 2, static_cast<int>(square.source.y))[3], 0);
}

TEST(SpriteAtlas, BadSpriteFilesNameTheFileAndTheField) {
  kelvora_test::TempDir folder;
  // `path` is a JSON pointer counting from 0: /sprites/0/layers/0/points/1/1 is the y of the
  // second point. `problem` need only occur somewhere in the message, so wording around it may
  // change.
  struct Case {
    const char* text;
    const char* path;
    const char* problem;
  };
  const Case cases[] = {
      {"{\"sprites\": [", "", "not valid JSON"},
      {"{\"pixelsPerUnit\": 100}", "/sprites", "missing field"},
      {R"({"sprites": [{"name": "a", "kind": "blob", "size": 8}]})", "/sprites/0/kind", "unknown kind"},
      {R"({"sprites": [{"name": "a", "kind": "ring", "size": 8, "thicknes": 0.1}]})", "/sprites/0/thicknes",
       "unknown field"},
      {R"({"sprites": [{"name": "a", "kind": "circle", "size": 8}, {"name": "a", "kind": "ring", "size": 8}]})",
       "/sprites/1/name", "another sprite has this name"},
      {R"({"sprites": [{"name": "a", "kind": "circle", "size": 2000}]})", "/sprites/0/size", "between 1 and"},
      {R"({"sprites": [{"name": "a", "kind": "circle", "size": [8]}]})", "/sprites/0/size",
       "[width, height]"},
      {R"({"sprites": [{"name": "a", "kind": "composite", "size": 8,
           "layers": [{"shape": "polygon", "points": [[0, 0], [1, 1]]}]}]})",
       "/sprites/0/layers/0/points", "at least 3 points"},
      {R"({"sprites": [{"name": "a", "kind": "composite", "size": 8,
           "layers": [{"shape": "circle", "color": "gold"}]}]})",
       "/sprites/0/layers/0/color", "colour"},
      {R"({"sprites": [{"name": "a", "kind": "composite", "size": 8,
           "layers": [{"shape": "star"}]}]})",
       "/sprites/0/layers/0/shape", "unknown shape"},
      {R"({"sprites": [{"name": "a", "kind": "composite", "size": 8, "layers": []}]})", "/sprites/0/layers",
       "at least one layer"},
      {R"({"sprites": [{"name": "a", "kind": "cone", "size": 8, "angle": 400}]})", "/sprites/0/angle",
       "between"},
      // Bounds: the painter turns these into pixel indices.
      {R"({"sprites": [{"name": "a", "kind": "composite", "size": 8,
           "layers": [{"shape": "circle", "center": [1e30, 0]}]}]})",
       "/sprites/0/layers/0/center/0", "must lie between -100 and 100"},
      {R"({"sprites": [{"name": "a", "kind": "composite", "size": 8,
           "layers": [{"shape": "polygon", "points": [[0, 0], [1, -3.4e38], [1, 1]]}]}]})",
       "/sprites/0/layers/0/points/1/1", "must lie between -100 and 100"},
      {R"({"sprites": [{"name": "a", "kind": "circle", "size": 8, "radius": 1e30}]})", "/sprites/0/radius",
       "must be at most 100"},
      {R"({"sprites": [{"name": "a", "kind": "circle", "size": 8, "feather": 101}]})", "/sprites/0/feather",
       "must lie between 0 and 100"},
      {R"({"sprites": [{"name": "a", "kind": "circle", "size": 8, "pixelsPerUnit": 1e-30}]})",
       "/sprites/0/pixelsPerUnit", "must be at least 0.01"},
      {R"({"pixelsPerUnit": 1e30, "sprites": []})", "/pixelsPerUnit", "must be at most 100000"},
      {R"({"sprites": [{"name": "a", "kind": "circle", "size": 18446744073709551615}]})", "/sprites/0/size",
       "number out of range"},
  };
  // Gives each case a file name of its own, so the name in the error can be matched to the file
  // just written.
  int index = 0;
  for (const Case& c : cases) {
    const std::filesystem::path file = folder.path() / ("sprites" + std::to_string(index++) + ".json");
    std::ofstream(file) << c.text;
    // A new renderer for each case, so the zero counts below can't be affected by an earlier
    // build.
    AtlasFixture fixture;
    try {
      engine::BuildSpriteAtlas(*fixture.renderer, file);
      // Reached only when the build accepts the text. An exception of another type is not caught
      // here and fails the test too.
      ADD_FAILURE() << "no fault found in " << c.text;
    } catch (const engine::ContentError& error) {
      EXPECT_EQ(error.file(), file.string());
      EXPECT_EQ(error.path(), c.path) << c.text;
      EXPECT_NE(error.problem().find(c.problem), std::string::npos) << error.what();
    }
    // Nothing half-built is left behind.
    EXPECT_EQ(fixture.renderer->atlas().size(), 0u);
    // A fault can turn up late: in the duplicate name case the first sprite is valid and only the
    // second is refused, yet neither sprites nor textures may remain.
    EXPECT_EQ(fixture.backend->textureCount(), 0u);
  }

  AtlasFixture fixture;
  // Never created, so opening it has to fail. The error is the same type as for bad content, and
  // only the file is checked because there is no field to point at.
  const std::filesystem::path missing = folder.path() / "absent.json";
  try {
    engine::BuildSpriteAtlas(*fixture.renderer, missing);
    ADD_FAILURE() << "a missing file loaded";
  } catch (const engine::ContentError& error) {
    EXPECT_EQ(error.file(), missing.string());
  }
}

}  // namespace
