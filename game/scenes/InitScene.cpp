#include "game/scenes/InitScene.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/CanvasMapping.h"
#include "engine/render/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenRect.h"
#include "game/core/ScreenTimer.h"

namespace Kelvora {
namespace {

using engine::Color;

// Palette.
constexpr Color kSpace = Color::FromHex(0x060B18);
constexpr Color kNebula = Color::FromHex(0x12305A);
constexpr Color kStar = Color::FromHex(0xD6E6FF);
constexpr Color kTeal = Color::FromHex(0x2EC4B6);
constexpr Color kTealDim = Color::FromHex(0x1A6E6C);
constexpr Color kAmber = Color::FromHex(0xFFB347);
constexpr Color kTitle = Color::FromHex(0xE4EEF8);
constexpr Color kTitleShadow = Color::FromHex(0x0F8C86);
constexpr Color kBarTrack = Color::FromHex(0x15223D);

// Drawing layers, back to front.
constexpr int kBackgroundOrder = 0;
constexpr int kNebulaOrder = 1;
constexpr int kStarOrder = 2;
constexpr int kEmblemOrder = 10;
constexpr int kTitleShadowOrder = 19;
constexpr int kTitleOrder = 20;
constexpr int kBarOrder = 30;

// Nebula: horizontal bands whose opacity peaks at the emblem and fades away from it.
constexpr int kNebulaBands = 24;
constexpr float kNebulaPeakY = 760.0f;
constexpr float kNebulaReach = 900.0f;
constexpr float kNebulaPeakAlpha = 0.3f;

// Starfield, from a fixed seed so the card is the same every run.
constexpr std::uint64_t kStarSeed = 0x4B454C56ULL;
constexpr int kStarCount = 140;
constexpr float kStarMinSize = 2.0f;
constexpr float kStarMaxSize = 6.0f;
constexpr float kStarMinAlpha = 0.25f;
constexpr float kStarMaxAlpha = 0.9f;
// Stars stay out of the emblem and the wordmark, where they would read as stray pixels.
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
constexpr float kTitlePitch = 22.0f;
constexpr float kTitleBlock = 19.0f;
constexpr float kTitleShadowOffset = 5.0f;
constexpr int kGlyphColumns = 5;
constexpr int kGlyphRows = 7;
constexpr int kGlyphSpacing = 1;  // empty columns between letters
constexpr float kUnderlineWidth = 260.0f;
constexpr float kUnderlineHeight = 6.0f;
constexpr float kUnderlineGap = 56.0f;

// Loading bar near the bottom; its fill sweeps once per loop.
constexpr float kBarWidth = 560.0f;
constexpr float kBarHeight = 10.0f;
constexpr float kBarTop = 1690.0f;
constexpr float kBarLoopSeconds = 2.4f;

using Glyph = std::array<std::string_view, kGlyphRows>;

constexpr Glyph kGlyphK = {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"};
constexpr Glyph kGlyphE = {"#####", "#....", "#....", "####.", "#....", "#....", "#####"};
constexpr Glyph kGlyphL = {"#....", "#....", "#....", "#....", "#....", "#....", "#####"};
constexpr Glyph kGlyphV = {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."};
constexpr Glyph kGlyphO = {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."};
constexpr Glyph kGlyphR = {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"};
constexpr Glyph kGlyphA = {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"};
constexpr std::array<const Glyph*, 7> kWordmark = {&kGlyphK, &kGlyphE, &kGlyphL, &kGlyphV,
                                                   &kGlyphO, &kGlyphR, &kGlyphA};

void AddRect(engine::GameObject& object, float x, float y, float width, float height, Color color,
             int order) {
  object.AddComponent<engine::ScreenRect>(x, y, width, height, color, order);
}

// A square outline of `thickness`, inside the square at (x, y).
void AddFrame(engine::GameObject& object, float x, float y, float size, float thickness, Color color,
              int order) {
  AddRect(object, x, y, size, thickness, color, order);
  AddRect(object, x, y + size - thickness, size, thickness, color, order);
  AddRect(object, x, y + thickness, thickness, size - 2 * thickness, color, order);
  AddRect(object, x + size - thickness, y + thickness, thickness, size - 2 * thickness, color, order);
}

// Sweeps the bar's fill from empty to full, easing out, over and over.
class LoadingBarFill final : public engine::Component {
 public:
  void Update() override {
    auto* fill = GetComponent<engine::ScreenRect>();
    if (fill == nullptr) return;
    const float phase = std::fmod(time().unscaledTime() / kBarLoopSeconds, 1.0f);
    const float eased = 1.0f - (1.0f - phase) * (1.0f - phase);
    fill->width = kBarWidth * eased;
  }
};

constexpr float GridSize() {
  return kCellSize * kGridCells + kCellGap * (kGridCells - 1);
}
constexpr float EmblemExtent() {
  return GridSize() / 2.0f + kBracketMargin;
}
constexpr int WordmarkColumns() {
  return static_cast<int>(kWordmark.size()) * (kGlyphColumns + kGlyphSpacing) - kGlyphSpacing;
}
constexpr float WordmarkWidth() {
  return static_cast<float>(WordmarkColumns()) * kTitlePitch - (kTitlePitch - kTitleBlock);
}
constexpr float UnderlineTop() {
  return kTitleTop + kGlyphRows * kTitlePitch + kUnderlineGap;
}

bool Overlaps(float x, float y, float size, float left, float top, float right, float bottom) {
  return x + size > left - kStarClearing && x < right + kStarClearing && y + size > top - kStarClearing &&
         y < bottom + kStarClearing;
}

bool InClearing(float x, float y, float size) {
  const bool emblem = Overlaps(x, y, size, kEmblemCentreX - EmblemExtent(), kEmblemCentreY - EmblemExtent(),
                               kEmblemCentreX + EmblemExtent(), kEmblemCentreY + EmblemExtent());
  const float titleLeft = (engine::kCanvasWidth - WordmarkWidth()) / 2.0f;
  const bool title = Overlaps(x, y, size, titleLeft, kTitleTop, titleLeft + WordmarkWidth(),
                              UnderlineTop() + kUnderlineHeight);
  return emblem || title;
}

void BuildBackground(engine::Scene& scene) {
  engine::GameObject& background = scene.CreateObject("Background");
  AddRect(background, 0.0f, 0.0f, engine::kCanvasWidth, engine::kCanvasHeight, kSpace, kBackgroundOrder);

  engine::GameObject& nebula = scene.CreateObject("Nebula");
  const float bandHeight = engine::kCanvasHeight / static_cast<float>(kNebulaBands);
  for (int band = 0; band < kNebulaBands; ++band) {
    const float top = bandHeight * static_cast<float>(band);
    const float distance = std::abs(top + bandHeight / 2.0f - kNebulaPeakY) / kNebulaReach;
    if (distance >= 1.0f) continue;
    const float falloff = (1.0f - distance) * (1.0f - distance);
    AddRect(nebula, 0.0f, top, engine::kCanvasWidth, bandHeight,
            kNebula.WithAlpha(kNebulaPeakAlpha * falloff), kNebulaOrder);
  }

  engine::GameObject& stars = scene.CreateObject("Starfield");
  engine::Rng rng(kStarSeed);
  for (int i = 0; i < kStarCount; ++i) {
    const float size = std::round(rng.Range(kStarMinSize, kStarMaxSize));
    const float x = std::round(rng.Range(0.0f, engine::kCanvasWidth - size));
    const float y = std::round(rng.Range(0.0f, engine::kCanvasHeight - size));
    const float alpha = rng.Range(kStarMinAlpha, kStarMaxAlpha);
    if (InClearing(x, y, size)) continue;
    AddRect(stars, x, y, size, size, kStar.WithAlpha(alpha), kStarOrder);
  }
}

void BuildEmblem(engine::Scene& scene) {
  engine::GameObject& emblem = scene.CreateObject("Emblem");
  const float gridSize = GridSize();
  const float left = kEmblemCentreX - gridSize / 2.0f;
  const float top = kEmblemCentreY - gridSize / 2.0f;

  for (int row = 0; row < kGridCells; ++row) {
    for (int column = 0; column < kGridCells; ++column) {
      const float x = left + static_cast<float>(column) * (kCellSize + kCellGap);
      const float y = top + static_cast<float>(row) * (kCellSize + kCellGap);
      const bool centre = row == kGridCells / 2 && column == kGridCells / 2;
      const bool corner = (row == 0 || row == kGridCells - 1) && (column == 0 || column == kGridCells - 1);
      if (centre) {
        AddFrame(emblem, x, y, kCellSize, kCoreFrame, kAmber, kEmblemOrder);
        AddRect(emblem, x + kCoreInset, y + kCoreInset, kCellSize - 2 * kCoreInset,
                kCellSize - 2 * kCoreInset, kAmber, kEmblemOrder);
        continue;
      }
      AddRect(emblem, x, y, kCellSize, kCellSize, corner ? kTealDim : kTeal, kEmblemOrder);
    }
  }

  // Corner brackets: an L of two bars at each corner, opening towards the grid.
  const float outerLeft = left - kBracketMargin;
  const float outerTop = top - kBracketMargin;
  const float outerRight = left + gridSize + kBracketMargin;
  const float outerBottom = top + gridSize + kBracketMargin;
  for (int corner = 0; corner < 4; ++corner) {
    const bool right = corner % 2 == 1;
    const bool bottom = corner / 2 == 1;
    const float x = right ? outerRight - kBracketArm : outerLeft;
    const float y = bottom ? outerBottom - kBracketThickness : outerTop;
    AddRect(emblem, x, y, kBracketArm, kBracketThickness, kTeal, kEmblemOrder);
    const float armX = right ? outerRight - kBracketThickness : outerLeft;
    const float armY = bottom ? outerBottom - kBracketArm : outerTop;
    AddRect(emblem, armX, armY, kBracketThickness, kBracketArm, kTeal, kEmblemOrder);
  }
}

void BuildWordmark(engine::Scene& scene) {
  engine::GameObject& title = scene.CreateObject("Wordmark");
  const float left = std::round((engine::kCanvasWidth - WordmarkWidth()) / 2.0f);

  for (std::size_t letter = 0; letter < kWordmark.size(); ++letter) {
    const Glyph& glyph = *kWordmark[letter];
    const int firstColumn = static_cast<int>(letter) * (kGlyphColumns + kGlyphSpacing);
    for (int row = 0; row < kGlyphRows; ++row) {
      for (int column = 0; column < kGlyphColumns; ++column) {
        if (glyph[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] != '#') continue;
        const float x = left + static_cast<float>(firstColumn + column) * kTitlePitch;
        const float y = kTitleTop + static_cast<float>(row) * kTitlePitch;
        AddRect(title, x, y + kTitleShadowOffset, kTitleBlock, kTitleBlock, kTitleShadow, kTitleShadowOrder);
        AddRect(title, x, y, kTitleBlock, kTitleBlock, kTitle, kTitleOrder);
      }
    }
  }

  AddRect(title, (engine::kCanvasWidth - kUnderlineWidth) / 2.0f, UnderlineTop(), kUnderlineWidth,
          kUnderlineHeight, kAmber, kTitleOrder);
}

void BuildLoadingBar(engine::Scene& scene) {
  const float left = (engine::kCanvasWidth - kBarWidth) / 2.0f;
  engine::GameObject& track = scene.CreateObject("LoadingBar");
  AddRect(track, left, kBarTop, kBarWidth, kBarHeight, kBarTrack, kBarOrder);

  engine::GameObject& fill = track.CreateChild("Fill");
  AddRect(fill, left, kBarTop, 0.0f, kBarHeight, kTeal, kBarOrder + 1);
  fill.AddComponent<LoadingBarFill>();
}

}  // namespace

void BuildInitScene(engine::Scene& scene) {
  if (auto* renderer = scene.world().GetSubsystem<engine::Renderer>()) renderer->SetClearColor(kSpace);
  BuildBackground(scene);
  BuildEmblem(scene);
  BuildWordmark(scene);
  BuildLoadingBar(scene);
  scene.CreateObject("ScreenTimer").AddComponent<Helper::ScreenTimer>();
}

}  // namespace Kelvora
