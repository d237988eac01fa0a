#include "engine/render/SpriteAtlasBuilder.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "engine/render/Renderer.h"
#include "engine/render/SpriteRasterizer.h"

namespace engine {
namespace {

struct Placement {
  std::size_t page = 0;
  int x = 0;
  int y = 0;
};

// Tallest first, left to right along shelves; a sprite that does not fit the page starts the
// next one. Returns the placements in the order of `sizes` and the size each page needs.
std::vector<Placement> PackShelves(const std::vector<PixelSize>& sizes, std::vector<PixelSize>& pages) {
  std::vector<std::size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (sizes[a].height != sizes[b].height) return sizes[a].height > sizes[b].height;
    return sizes[a].width > sizes[b].width;
  });

  std::vector<Placement> placements(sizes.size());
  pages.clear();
  int x = kSpriteAtlasPadding;
  int y = kSpriteAtlasPadding;
  int shelfHeight = 0;
  for (std::size_t index : order) {
    const PixelSize size = sizes[index];
    if (pages.empty()) pages.push_back({});
    // A sprite too big for any page still gets a page (or shelf) of its own.
    if (x > kSpriteAtlasPadding && x + size.width + kSpriteAtlasPadding > kSpriteAtlasPageSize) {
      x = kSpriteAtlasPadding;
      y += shelfHeight + kSpriteAtlasPadding;
      shelfHeight = 0;
    }
    if (y > kSpriteAtlasPadding && y + size.height + kSpriteAtlasPadding > kSpriteAtlasPageSize) {
      pages.push_back({});
      x = kSpriteAtlasPadding;
      y = kSpriteAtlasPadding;
      shelfHeight = 0;
    }
    placements[index] = Placement{pages.size() - 1, x, y};
    PixelSize& page = pages.back();
    page.width = std::max(page.width, x + size.width + kSpriteAtlasPadding);
    page.height = std::max(page.height, y + size.height + kSpriteAtlasPadding);
    x += size.width + kSpriteAtlasPadding;
    shelfHeight = std::max(shelfHeight, size.height);
  }
  return placements;
}

// Copies the sprite in and repeats its edge pixels one pixel out, into its padding.
void Blit(Image& page, const Image& sprite, int left, int top) {
  for (int y = -1; y <= sprite.height; ++y) {
    const int sourceY = std::clamp(y, 0, sprite.height - 1);
    for (int x = -1; x <= sprite.width; ++x) {
      const int sourceX = std::clamp(x, 0, sprite.width - 1);
      std::memcpy(page.At(left + x, top + y), sprite.At(sourceX, sourceY), 4);
    }
  }
}

}  // namespace

std::vector<TextureId> BuildSpriteAtlas(Renderer& renderer, const std::vector<SpriteDefinition>& sprites) {
  std::vector<PixelSize> sizes;
  sizes.reserve(sprites.size());
  for (const SpriteDefinition& sprite : sprites) sizes.push_back({sprite.width, sprite.height});
  std::vector<PixelSize> pageSizes;
  const std::vector<Placement> placements = PackShelves(sizes, pageSizes);

  std::vector<Image> pages;
  for (const PixelSize& size : pageSizes) pages.emplace_back(size.width, size.height);
  // Painting is most of the build; a renderer that never draws keeps the pages blank.
  for (std::size_t i = 0; i < sprites.size() && renderer.drawing(); ++i) {
    Blit(pages[placements[i].page], RasterizeSprite(sprites[i]), placements[i].x, placements[i].y);
  }

  std::vector<TextureId> textures;
  for (Image& page : pages) textures.push_back(renderer.CreateTexture(std::move(page)));
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    const Placement& place = placements[i];
    renderer.atlas().Add(
        Sprite{sprites[i].name, textures[place.page],
               PixelRect{static_cast<float>(place.x), static_cast<float>(place.y),
                         static_cast<float>(sprites[i].width), static_cast<float>(sprites[i].height)},
               sprites[i].pixelsPerUnit});
  }
  return textures;
}

std::vector<TextureId> BuildSpriteAtlas(Renderer& renderer, const std::filesystem::path& file) {
  return BuildSpriteAtlas(renderer, LoadSpriteDefinitions(file));
}

}  // namespace engine
