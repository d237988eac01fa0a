#pragma once

#include <filesystem>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/SpriteDefinition.h"

namespace engine {

class Renderer;

// Atlas pages are at most this wide and high; sprites sit this many pixels apart (and from the
// page's edges), the gap half filled with their edge pixels so filtering never bleeds.
inline constexpr int kSpriteAtlasPageSize = 1024;
inline constexpr int kSpriteAtlasPadding = 2;
static_assert(kMaxSpriteSide + 2 * kSpriteAtlasPadding <= kSpriteAtlasPageSize);

// Paints the sprites, packs them on shelves into as few pages as they need, makes one texture
// per page and adds every sprite to the renderer's atlas (a sprite of the same name is
// replaced). Returns the page textures. The same pixels are made with or without a window; a
// renderer with drawing off gets blank pages of the same size, its sprites placed the same.
std::vector<TextureId> BuildSpriteAtlas(Renderer& renderer, const std::vector<SpriteDefinition>& sprites);

// The same from a sprite file (see LoadSpriteDefinitions); a bad file throws ContentError and
// leaves the atlas as it was.
std::vector<TextureId> BuildSpriteAtlas(Renderer& renderer, const std::filesystem::path& file);

}  // namespace engine
