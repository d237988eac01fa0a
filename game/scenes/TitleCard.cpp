/*
 * Draws the title artwork from plain rectangles collected in BlockArt components, with no image
 * files of its own. BuildBackdrop lays the space colour, the nebula and the stars; BuildTitleArt
 * adds the emblem and the wordmark under one element that is moved and scaled as a whole.
 * EmblemBounds and WordmarkBounds compute where that art lands from the same constants, so a
 * caller can pass their results to BuildBackdrop as clearings. Both sides must use the same
 * placement, or the stars keep out of the wrong areas.
 */
#include "game/scenes/TitleCard.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/CanvasMapping.h"
#include "engine/ui/Image.h"
#include "game/scenes/BlockArt.h"
#include "game/ui/UiKit.h"

namespace Kelvora::Shell {

using namespace Ui;
namespace {

// Nebula: horizontal bands whose opacity peaks at the emblem and fades away from it.
constexpr int kNebulaBands = 24;
constexpr float kNebulaPeakY = 760.0f;
constexpr float kNebulaReach = 900.0f;
constexpr float kNebulaPeakAlpha = 0.3f;

// Starfield, from a fixed seed so the art is the same every run.
constexpr std::uint64_t kStarSeed = 0x4B454C56ULL;
// The number of stars drawn from the generator; those that fall in a clearing are dropped, so
// fewer may show.
constexpr int kStarCount = 140;
constexpr float kStarMinSize = 2.0f;
constexpr float kStarMaxSize = 6.0f;
constexpr float kStarMinAlpha = 0.25f;
constexpr float kStarMaxAlpha = 0.9f;
// Stars stay this far from the clearings, where they would read as stray pixels.
constexpr float kStarClearing = 24.0f;

// Emblem: a 3 x 3 ship grid with an amber core, held by corner brackets.
constexpr float kEmblemCentreX = engine::kCanvasWidth / 2.0f;
constexpr float kEmblemCentreY = 760.0f;
constexpr int kGridCells = 3;
constexpr float kCellSize = 120.0f;
constexpr float kCellGap = 18.0f;
constexpr float kCoreFrame = 8.0f;
constexpr float kCoreInset = 28.0f;
constexpr float kBracketMargin = 40.0f;
constexpr float kBracketArm = 78.0f;
constexpr float kBracketThickness = 10.0f;

// Wordmark in a 5 x 7 block face; each block sits in a pitch a little larger than itself, so
// the letters read as grid cells too.
constexpr float kTitleTop = 1150.0f;
// Pitch minus block leaves a gap of 3 units between neighbouring blocks.
constexpr float kTitlePitch = 22.0f;
constexpr float kTitleBlock = 19.0f;
constexpr float kTitleShadowOffset = 5.0f;
constexpr int kGlyphColumns = 5;
constexpr int kGlyphRows = 7;
constexpr int kGlyphSpacing = 1;  // empty columns between letters
constexpr float kUnderlineWidth = 260.0f;
constexpr float kUnderlineHeight = 6.0f;
constexpr float kUnderlineGap = 56.0f;

using Glyph = std::array<std::string_view, kGlyphRows>;

// Rows run from top to bottom and '#' marks a filled block. Every row must be exactly
// kGlyphColumns characters long, since BuildWordmark indexes each column without checking the
// length.
constexpr Glyph kGlyphK = {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"};
constexpr Glyph kGlyphE = {"#####", "#....", "#....", "####.", "#....", "#....", "#####"};
constexpr Glyph kGlyphL = {"#....", "#....", "#....", "#....", "#....", "#....", "#####"};
constexpr Glyph kGlyphV = {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."};
constexpr Glyph kGlyphO = {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."};
constexpr Glyph kGlyphR = {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"};
constexpr Glyph kGlyphA = {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"};
constexpr std::array<const Glyph*, 7> kWordmark = {&kGlyphK, &kGlyphE, &kGlyphL, &kGlyphV,
                                                   &kGlyphO, &kGlyphR, &kGlyphA};

// Three cells and the two gaps between them: 3 * 120 + 2 * 18 = 396.
constexpr float GridSize() {
  return kCellSize * kGridCells + kCellGap * (kGridCells - 1);
}
// Half the side of the square that the brackets' outer edges span: 198 + 40 = 238.
constexpr float EmblemExtent() {
  return GridSize() / 2.0f + kBracketMargin;
}
// The last letter has no spacing after it: 7 * 6 - 1 = 41 columns.
constexpr int WordmarkColumns() {
  return static_cast<int>(kWordmark.size()) * (kGlyphColumns + kGlyphSpacing) - kGlyphSpacing;
}
// The gap after the last column is taken off as well: 41 * 22 - 3 = 899.
constexpr float WordmarkWidth() {
  return static_cast<float>(WordmarkColumns()) * kTitlePitch - (kTitlePitch - kTitleBlock);
}
// Measured from the full pitch of the last row: 1150 + 7 * 22 + 56 = 1360.
constexpr float UnderlineTop() {
  return kTitleTop + kGlyphRows * kTitlePitch + kUnderlineGap;
}

// Tests the star's square against each area grown by the margin on all sides. For an area starting
// at x 302, a star of size 4 left of it is caught only once its x exceeds 274; at exactly 274 it
// is still kept. With no clearings every star passes.
bool InClearing(float x, float y, float size, std::span<const engine::CanvasRect> clearings) {
  for (const engine::CanvasRect& area : clearings) {
    if (x + size > area.x - kStarClearing && x < area.x + area.width + kStarClearing &&
        y + size > area.y - kStarClearing && y < area.y + area.height + kStarClearing) {
      return true;
    }
  }
  return false;
}

BlockArt& AddArt(engine::GameObject& parent, std::string name) {
  return AddStretched(parent, std::move(name)).gameObject().AddComponent<BlockArt>();
}

void BuildNebula(engine::GameObject& parent) {
  BlockArt& nebula = AddArt(parent, "Nebula");
  const float bandHeight = engine::kCanvasHeight / static_cast<float>(kNebulaBands);
  for (int band = 0; band < kNebulaBands; ++band) {
    const float top = bandHeight * static_cast<float>(band);
    // Distance is taken from the band's middle, as a share of the reach. Bands are 80 units high,
    // so the one starting at 720 is centred on the peak and gets the full 0.3.
    const float distance = std::abs(top + bandHeight / 2.0f - kNebulaPeakY) / kNebulaReach;
    // Beyond the reach the squared falloff would grow again, so these bands must be skipped. The
    // last three, from y 1680 down, are left out this way.
    if (distance >= 1.0f) continue;
    // Squaring makes the glow drop quickly near the emblem and thin out softly: the top band, at
    // distance 0.8, keeps 0.04 of the peak.
    const float falloff = (1.0f - distance) * (1.0f - distance);
    nebula.Add(0.0f, top, engine::kCanvasWidth, bandHeight, kNebula.WithAlpha(kNebulaPeakAlpha * falloff));
  }
}

void BuildStarfield(engine::GameObject& parent, std::span<const engine::CanvasRect> clearings) {
  BlockArt& stars = AddArt(parent, "Starfield");
  engine::Rng rng(kStarSeed);
  for (int i = 0; i < kStarCount; ++i) {
    // Whole sizes and positions keep the star's edges on whole canvas units.
    const float size = std::round(rng.Range(kStarMinSize, kStarMaxSize));
    // Subtracting the size keeps the whole star on the canvas, so the size has to be drawn first.
    const float x = std::round(rng.Range(0.0f, engine::kCanvasWidth - size));
    const float y = std::round(rng.Range(0.0f, engine::kCanvasHeight - size));
    const float alpha = rng.Range(kStarMinAlpha, kStarMaxAlpha);
    // Tested only after all four values are drawn. Skipping earlier would shift the random
    // sequence, and changing a clearing would then move every later star.
    if (InClearing(x, y, size, clearings)) continue;
    stars.Add(x, y, size, size, kStar.WithAlpha(alpha));
  }
}

void BuildEmblem(engine::GameObject& parent) {
  BlockArt& emblem = AddArt(parent, "Emblem");
  const float gridSize = GridSize();
  const float left = kEmblemCentreX - gridSize / 2.0f;
  const float top = kEmblemCentreY - gridSize / 2.0f;

  for (int row = 0; row < kGridCells; ++row) {
    for (int column = 0; column < kGridCells; ++column) {
      const float x = left + static_cast<float>(column) * (kCellSize + kCellGap);
      const float y = top + static_cast<float>(row) * (kCellSize + kCellGap);
      // Integer division gives the middle index, 1 of 0 to 2; an even kGridCells would have no
      // true centre cell.
      const bool centre = row == kGridCells / 2 && column == kGridCells / 2;
      const bool corner = (row == 0 || row == kGridCells - 1) && (column == 0 || column == kGridCells - 1);
      if (centre) {
        emblem.AddFrame(x, y, kCellSize, kCoreFrame, kAmber);
        // The solid core is 120 - 2 * 28 = 64 units wide, centred in its frame.
        emblem.Add(x + kCoreInset, y + kCoreInset, kCellSize - 2 * kCoreInset, kCellSize - 2 * kCoreInset,
                   kAmber);
        continue;
      }
      // Corner cells are dimmer than the four beside the core, which form a brighter cross around
      // it.
      emblem.Add(x, y, kCellSize, kCellSize, corner ? kTealDim : kTeal);
    }
  }

  // Corner brackets: an L of two bars at each corner, opening towards the grid.
  const float outerLeft = left - kBracketMargin;
  const float outerTop = top - kBracketMargin;
  const float outerRight = left + gridSize + kBracketMargin;
  const float outerBottom = top + gridSize + kBracketMargin;
  // The index encodes the corner: its low bit picks the right side, its high bit the bottom, so 0
  // is top left and 3 bottom right.
  for (int corner = 0; corner < 4; ++corner) {
    const bool right = corner % 2 == 1;
    const bool bottom = corner / 2 == 1;
    // Bars are placed by their top-left point, so on the right and bottom they step back by their
    // own length or thickness to end on the outer edge. At the bottom right, the flat bar starts
    // at (700, 988) and the upright one at (768, 920).
    const float x = right ? outerRight - kBracketArm : outerLeft;
    const float y = bottom ? outerBottom - kBracketThickness : outerTop;
    emblem.Add(x, y, kBracketArm, kBracketThickness, kTeal);
    const float armX = right ? outerRight - kBracketThickness : outerLeft;
    const float armY = bottom ? outerBottom - kBracketArm : outerTop;
    emblem.Add(armX, armY, kBracketThickness, kBracketArm, kTeal);
  }
}

void BuildWordmark(engine::GameObject& parent) {
  // Shadows first, so that every letter lies on every shadow.
  BlockArt& shadow = AddArt(parent, "Wordmark Shadow");
  BlockArt& title = AddArt(parent, "Wordmark");
  // Rounded so that the blocks, whose pitch and size are whole numbers, start on whole units.
  const float left = std::round((engine::kCanvasWidth - WordmarkWidth()) / 2.0f);

  for (std::size_t letter = 0; letter < kWordmark.size(); ++letter) {
    const Glyph& glyph = *kWordmark[letter];
    // Each letter advances six columns, five of its own and one empty, so the third letter starts
    // at column 12.
    const int firstColumn = static_cast<int>(letter) * (kGlyphColumns + kGlyphSpacing);
    for (int row = 0; row < kGlyphRows; ++row) {
      for (int column = 0; column < kGlyphColumns; ++column) {
        if (glyph[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] != '#') continue;
        const float x = left + static_cast<float>(firstColumn + column) * kTitlePitch;
        const float y = kTitleTop + static_cast<float>(row) * kTitlePitch;
        // The shadow is shifted straight down, so 5 units of it show below a block, and in a
        // vertical stroke it fills the 3-unit gap to the next one.
        shadow.Add(x, y + kTitleShadowOffset, kTitleBlock, kTitleBlock, kTitleShadow);
        title.Add(x, y, kTitleBlock, kTitleBlock, kTitle);
      }
    }
  }
  title.Add((engine::kCanvasWidth - kUnderlineWidth) / 2.0f, UnderlineTop(), kUnderlineWidth,
            kUnderlineHeight, kAmber);
}

}  // namespace

// Mirrors on plain rectangles what BuildTitleArt does with the element's transform, so the two
// must change together. At scale 0.5 and offset (0, -200), the emblem's (302, 522, 476, 476)
// becomes (421, 541, 238, 238).
engine::CanvasRect TitlePlacement::Apply(const engine::CanvasRect& rect) const {
  const engine::Vec2 centre{engine::kCanvasWidth / 2.0f, engine::kCanvasHeight / 2.0f};
  return {centre.x + (rect.x - centre.x) * scale + offset.x,
          centre.y + (rect.y - centre.y) * scale + offset.y, rect.width * scale, rect.height * scale};
}

// The plain colour comes first, then the nebula, then the stars, so each layer lies over the one
// before.
engine::GameObject& BuildBackdrop(engine::GameObject& parent, std::span<const engine::CanvasRect> clearings) {
  engine::ui::RectTransform& backdrop = AddStretched(parent, "Backdrop");
  backdrop.gameObject().AddComponent<engine::ui::Image>().SetColor(kSpace);
  BuildNebula(backdrop.gameObject());
  BuildStarfield(backdrop.gameObject(), clearings);
  return backdrop.gameObject();
}

// The emblem and wordmark are built at their full-size coordinates whatever the placement; only
// the parent element carries the scale and the offset.
engine::ui::RectTransform& BuildTitleArt(engine::GameObject& parent, const TitlePlacement& placement) {
  engine::ui::RectTransform& title = AddStretched(parent, "Title");
  title.anchoredPosition = placement.offset;
  title.transform().SetLocalScale({placement.scale, placement.scale, 1.0f});
  BuildEmblem(title.gameObject());
  BuildWordmark(title.gameObject());
  return title;
}

// Covers the brackets too, not just the cells: a square of 476 units before placement.
engine::CanvasRect EmblemBounds(const TitlePlacement& placement) {
  const float extent = EmblemExtent();
  return placement.Apply({kEmblemCentreX - extent, kEmblemCentreY - extent, 2 * extent, 2 * extent});
}

// Runs from the top of the letters to the bottom of the underline, 216 units before placement. The
// underline is narrower than the letters, so their width decides.
engine::CanvasRect WordmarkBounds(const TitlePlacement& placement) {
  const float left = (engine::kCanvasWidth - WordmarkWidth()) / 2.0f;
  return placement.Apply({left, kTitleTop, WordmarkWidth(), UnderlineTop() + kUnderlineHeight - kTitleTop});
}

}  // namespace Kelvora::Shell
