#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "game/build/ShapeManager.h"

// While the player holds a shape, shows on the grid what letting go now would do: a frame on each
// cell the shape would cover, green when it fits there and red on every cell under it when it
// does not; for a merge, amber frames on the cells of the shape that would absorb it. The hand
// answers (ShapeManager::PreviewDrop), by the rule the drop itself follows, so the frames are
// where the drop lands. Nothing shows while no shape is held or the held one is off the grids.
class PlacementPreview : public engine::Component {
 public:
  enum class Mark { Fits, Blocked, Merge };
  struct Shown {
    Kelvora::Drovane::Gameplay::Cell* cell = nullptr;
    Mark mark = Mark::Fits;
  };

  // Authored.
  engine::Ref<ShapeManager> hand;
  std::string frameSprite = "cell_frame";
  std::string washSprite = "rounded_cell";
  float cellSize = 1.0f;
  engine::Color fitColour{0.24f, 0.86f, 0.59f, 1.0f};
  engine::Color blockedColour{1.0f, 0.35f, 0.35f, 1.0f};
  engine::Color mergeColour{1.0f, 0.7f, 0.28f, 1.0f};
  // The wash over the cell (under its frame) is the frame's colour at this opacity.
  float washAlpha = 0.28f;
  // Above the shapes, the held one included, which hovers over the cells it would take.
  int order = 23;

  // What the frames show now, one entry per framed cell.
  const std::vector<Shown>& shown() const { return shown_; }
  // The frame objects, the first shown().size() of them active.
  const std::vector<engine::Ref<engine::GameObject>>& frames() const { return frames_; }

  void LateUpdate() override;
  void OnDisable() override;

 private:
  void ShowFrame(std::size_t index, const Shown& shown);
  void HideFrom(std::size_t index);

  std::vector<Shown> shown_;
  std::vector<engine::Ref<engine::GameObject>> frames_;
};
