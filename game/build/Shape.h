#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/core/DerivativeValue.h"
#include "game/core/SharedTypes.h"

namespace Kelvora::Drovane::Gameplay {
class BaseModule;
class Cell;
class SpaceShip;
}  // namespace Kelvora::Drovane::Gameplay

class Shape;

// One square of a shape, on a child of the shape's squares container. Its collider on the shape
// layer is what the finger hits; its centre is the point the placement and recycle probes test.
class ShapeCollider : public engine::Component {
 public:
  Shape* OwnerShape() const { return shape_.get(); }
  void SetShape(Shape* shape);

 private:
  engine::Ref<Shape> shape_;
};

// Renderers that show one sprite for the player's side and another for the opponent's.
struct ShapeSpriteChanger {
  std::vector<engine::Ref<engine::SpriteRenderer>> Renderer;
  std::string PlayerVis;
  std::string EnemyVis;
};

// A polyomino piece carrying one module. Dealt into the player's hand, dragged onto the grid,
// merged with an equal shape to raise its level, moved, and sold on the recycle area; the
// opponent places, merges and removes shapes on its own grid through the same operations.
class Shape : public engine::Component {
 public:
  using Cell = Kelvora::Drovane::Gameplay::Cell;
  using SpaceShip = Kelvora::Drovane::Gameplay::SpaceShip;
  using BaseModule = Kelvora::Drovane::Gameplay::BaseModule;

  // Authored on the template (the id, the weight and the visual container through their
  // setters, since their getters carry the same names).
  Kelvora::DerivativeValue SellPrice;
  Kelvora::DerivativeValue MergePrice;
  engine::Ref<engine::GameObject> shapesContainer;
  engine::Ref<engine::SpriteRenderer> VisualRenderer;
  std::string enemyVisual;
  engine::Ref<engine::SpriteRenderer> icon;
  engine::Ref<engine::ui::Text> LevelText;
  std::vector<ShapeSpriteChanger> spriteChangers;
  engine::Ref<engine::FeedbackPlayer> feedback_OnModulePlaced;
  engine::Ref<engine::FeedbackPlayer> feedback_OnModuleUpgraded;

  void SetShapeID(int id) { shapeID_ = id; }
  void SetSpawnWeight(int weight) { spawnWeight_ = weight; }
  void SetVisualContainer(engine::GameObject* container) { visualContainer_ = container; }

  engine::GameObject* VisualContainer() const { return visualContainer_.get(); }
  std::pair<int, int> Coords() const { return coords_; }
  int spawnWeight() const { return spawnWeight_; }
  BaseModule* Module() const;
  Kelvora::FactionType Faction() const { return faction_; }
  int ShapeID() const { return shapeID_; }
  int Level() const { return level_; }
  bool IsPlaced() const { return isPlaced_; }
  SpaceShip* Ship() const { return ship_.get(); }
  const std::vector<engine::Ref<Cell>>& OccupiedCells() const { return occupiedCells_; }
  // The squares, in the order of the container's children; the first one still there is the
  // one placement aligns on.
  const std::vector<engine::Ref<ShapeCollider>>& shapeCells() const { return shapeCells_; }

  // Sets up a fresh copy for a side.
  void Init(Kelvora::FactionType faction, int level);
  // The module's permanent upgrade level (the opponent's shapes set it before they are placed).
  void SetMetaLevel(int level);

  // What the placement test finds under one square: the cell under its centre (null off the
  // grid) and whether the square may go there.
  struct SquareTest {
    Cell* cell = nullptr;
    bool fits = false;
  };
  // The placement test square by square, in the order of shapeCells(): a square fits over a cell
  // of this side that is open and free, or covered by this shape, or by an equal shape that can
  // still merge.
  std::vector<SquareTest> TestSquares() const;
  // The placement test: every square fits (TestSquares). Fills `overlappingCells` with one cell
  // per square on success and leaves it empty on failure.
  bool CanPlaceShape(std::vector<Cell*>& overlappingCells) const;
  // The equal shape that placing on `cells` (a passed placement test) would merge this one into;
  // null when it would be placed.
  Shape* MergeTarget(const std::vector<Cell*>& cells) const;
  // Places the shape, or merges it into the equal shape under it; returns the shape that absorbed
  // it (this one is then destroyed), otherwise null, also when nothing happened.
  Shape* PlaceShapeOnShip(SpaceShip* ship);
  // Moves the shape, keeping its depth, so that its first square's centre lies on `point`.
  void MoveFirstSquareTo(engine::Vec3 point);
  // Raises the level by `level` steps.
  void UpdateLevel(int level);
  // Takes the shape off its grid; the caller destroys it or places it again.
  void RemoveShape();
  // Whether a placed shape is held over the recycle area.
  bool CanRecycle() const;
  int GetSellPrice() const;
  // Upgrade cards the catalogue asks for at meta level `level`; 0 outside its table.
  int GetCostForUpgrade(int level) const;

  void Awake() override;

 private:
  void ShowLevel(bool markMax);
  void ApplySideSprites();

  int shapeID_ = 0;
  int spawnWeight_ = 1;
  engine::Ref<engine::GameObject> visualContainer_;
  int level_ = 1;
  Kelvora::FactionType faction_ = Kelvora::FactionType::Player;
  bool isPlaced_ = false;
  std::pair<int, int> coords_{0, 0};
  std::vector<engine::Ref<ShapeCollider>> shapeCells_;
  std::vector<engine::Ref<Cell>> occupiedCells_;
  engine::Ref<SpaceShip> ship_;
};
