/*
 * Carries a piece through its life on a grid: Awake collects its squares, Init gives it a side and
 * a level, and PlaceShapeOnShip settles it on cells or merges it into an equal shape. Spatial
 * questions are answered by a probe at each square's centre, against the cell layer for placing
 * and the recycler layer for selling. Occupation is recorded twice, in the shape's own list and in
 * each cell, so placing and removing have to change both.
 */
#include "game/build/Shape.h"

#include <fmt/format.h>

#include "engine/core/SafeNumbers.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/build/ShapesDBSO.h"
#include "game/build/grid/Cell.h"
#include "game/core/SOReferenceProvider.h"
#include "game/meta/CurrencyManager.h"
#include "game/ship/SpaceShip.h"
#include "game/ship/modules/BaseModule.h"

namespace {

using Kelvora::Drovane::Gameplay::Cell;

// How far the probes reach; they start on the point itself, so any reach finds the collider
// that contains it.
constexpr float kProbeReach = 25.0f;

Kelvora::Helper::SOReferenceProvider* Registry() {
  return Kelvora::Helper::SOReferenceProvider::Instance();
}

// Without a registry the cap reads 0, so a shape above level 0 is not taken for a maxed one.
int MaxMergeLevel() {
  const auto* registry = Registry();
  return registry != nullptr ? registry->MaxShapeMergeLevel() : 0;
}

// The collider under a square's centre on `mask`, if any.
engine::Collider2D* Probe(const ShapeCollider& square, engine::LayerMask mask) {
  auto* physics = square.world().GetSubsystem<engine::PhysicsWorld>();
  if (physics == nullptr) return nullptr;
  const engine::Vec3 centre = square.transform().position();
  const auto hit = physics->Raycast({centre.x, centre.y}, {0.0f, 0.0f}, kProbeReach, mask);
  return hit ? hit->collider : nullptr;
}

}  // namespace

void ShapeCollider::SetShape(Shape* shape) {
  shape_ = shape;
}

Shape::BaseModule* Shape::Module() const {
  return GetComponent<BaseModule>();
}

// Only direct children of the container that carry a ShapeCollider count as squares. The lists are
// cleared first so that a repeated run would not enter a square twice.
void Shape::Awake() {
  occupiedCells_.clear();
  shapeCells_.clear();
  engine::GameObject* container = shapesContainer.get();
  if (container == nullptr) return;
  for (std::size_t i = 0; i < container->childCount(); ++i) {
    if (auto* square = container->GetChild(i).GetComponent<ShapeCollider>()) {
      square->SetShape(this);
      shapeCells_.emplace_back(square);
    }
  }
}

void Shape::Init(Kelvora::FactionType faction, int level) {
  level_ = level;
  faction_ = faction;
  if (faction == Kelvora::FactionType::Enemy && !enemyVisual.empty()) {
    if (engine::SpriteRenderer* body = VisualRenderer.get()) body->SetSprite(enemyVisual);
  }
  if (engine::SpriteRenderer* glyph = icon.get()) {
    if (const BaseModule* module = Module()) glyph->SetSprite(module->DisplayIcon);
  }
  // A fresh copy shows its number even at the cap; "Max" appears only once it is placed or
  // levelled up.
  ShowLevel(false);
  // Runs after the body sprite is set, so a changer that also lists VisualRenderer has the last
  // word.
  ApplySideSprites();
}

void Shape::SetMetaLevel(int level) {
  if (BaseModule* module = Module()) module->SetMetaLevel(level);
}

std::vector<Shape::SquareTest> Shape::TestSquares() const {
  const auto* registry = Registry();
  const engine::LayerMask mask = registry != nullptr ? registry->GridCellLayer() : engine::LayerMask{};
  const int maxLevel = MaxMergeLevel();
  std::vector<SquareTest> squares;
  for (const ShapeCollider* square : engine::Live(shapeCells_)) {
    engine::Collider2D* hit = Probe(*square, mask);
    Cell* cell = hit != nullptr ? hit->gameObject().GetComponent<Cell>() : nullptr;
    bool fits = cell != nullptr && cell->Faction() == faction_ && !cell->IsLocked();
    const Shape* other = cell != nullptr ? cell->OccupiedShape() : nullptr;
    // Cells this shape still covers count as free, so it can shift by one cell and overlap its old
    // place. Over another shape, the ids and levels must match and be below the cap: with a cap of
    // 5, two equal shapes of level 4 fit and two of level 5 do not.
    if (fits && other != nullptr && other != this) {
      fits = other->ShapeID() == shapeID_ && other->Level() == level_ && level_ != maxLevel &&
             other->Level() != maxLevel;
    }
    // A miss is entered too, with a null cell, so the results stay in step with the live squares.
    squares.push_back({cell, fits});
  }
  return squares;
}

bool Shape::CanPlaceShape(std::vector<Cell*>& overlappingCells) const {
  overlappingCells.clear();
  for (const SquareTest& square : TestSquares()) {
    if (!square.fits) {
      // Squares before the misfit have already added their cells, so the partial list is dropped
      // here.
      overlappingCells.clear();
      return false;
    }
    overlappingCells.push_back(square.cell);
  }
  return true;
}

// When the squares lie over two different equal shapes, the one under the earliest square absorbs
// this one. The level cap is not tested here because TestSquares has already refused maxed shapes.
Shape* Shape::MergeTarget(const std::vector<Cell*>& cells) const {
  for (Cell* cell : cells) {
    Shape* target = cell->OccupiedShape();
    if (target != nullptr && target != this && target->ShapeID() == shapeID_ && target->Level() == level_)
      return target;
  }
  return nullptr;
}

Shape* Shape::PlaceShapeOnShip(SpaceShip* ship) {
  std::vector<Cell*> cells;
  if (!CanPlaceShape(cells)) return nullptr;

  // Dropped over an equal shape: that one absorbs this one, and free cells stay free.
  if (Shape* target = MergeTarget(cells)) {
    // The coins are the player's: the opponent's merges pay nobody.
    auto* currencies = Kelvora::Pelliq::CurrencyManager::Instance();
    // The merge is paid before UpdateLevel raises the target, so two level 2 shapes pay the level
    // 2 price, not that of level 3.
    if (currencies != nullptr && faction_ == Kelvora::FactionType::Player) {
      currencies->UpdateCurrencyCount(
          Kelvora::CurrencyType::CURRENCY_COIN,
          engine::SaturatingCast<std::int64_t>(target->MergePrice.GetValueByLevel(target->Level(), true)));
    }
    target->UpdateLevel(1);
    engine::Destroy(gameObject());
    return target;
  }

  // The first cell belongs to the first live square, the same one MoveFirstSquareTo aligns; both
  // go through Live, so the pair stays matched.
  Cell* first = cells.front();
  coords_ = {first->Row(), first->Column()};
  for (Cell* cell : cells) {
    cell->SetOccupiedShape(this);
    // This only appends, so a shape that is being moved must go through RemoveShape first, or its
    // old cells stay in the list.
    occupiedCells_.emplace_back(cell);
  }
  ship_ = ship;
  if (ship != nullptr && ship->ModulesContainer() != nullptr) {
    transform().SetParent(&ship->ModulesContainer()->transform(), true);
  }
  // Move so that the squares sit exactly on their cells.
  MoveFirstSquareTo(first->transform().position());
  isPlaced_ = true;
  ShowLevel(true);
  if (BaseModule* module = Module()) {
    // The module has its side, id and level before the ship is handed it for registration.
    module->Init(faction_, shapeID_, level_);
    if (ship != nullptr) ship->RegisterModule(module);
    module->SetShip(ship);
  }
  if (engine::FeedbackPlayer* feedback = feedback_OnModulePlaced.get()) feedback->Play();
  return nullptr;
}

// Shifts the whole shape by the gap between its first live square and `point`: with the square at
// (3, 4), the point at (5, 4) and the shape at (2.5, 4.5), the shape goes to (4.5, 4.5).
void Shape::MoveFirstSquareTo(engine::Vec3 point) {
  auto squares = engine::Live(shapeCells_);
  if (squares.empty()) return;
  const engine::Vec3 square = squares.front()->transform().position();
  engine::Vec3 position = transform().position();
  position.x += point.x - square.x;
  position.y += point.y - square.y;
  transform().SetPosition(position);
}

// `level` is a step, not a target: 1 takes a level 2 shape to 3. No cap is applied here; merges
// keep to it through TestSquares. The ship is told after the module has changed.
void Shape::UpdateLevel(int level) {
  level_ += level;
  if (BaseModule* module = Module()) {
    module->UpgradeLevel(level);
    if (SpaceShip* ship = ship_.get()) ship->RegisterModuleLevelUp(module);
  }
  if (engine::FeedbackPlayer* feedback = feedback_OnModuleUpgraded.get()) feedback->Play();
  ShowLevel(true);
}

// Leaves ship_ and coords_ as they were, so Ship() still gives the last ship until the next
// placement; IsPlaced() is what tells whether the shape is on a grid.
void Shape::RemoveShape() {
  isPlaced_ = false;
  if (BaseModule* module = Module()) {
    module->SetShip(nullptr);
    if (SpaceShip* ship = ship_.get()) ship->DeregisterModule(module);
  }
  for (Cell* cell : engine::Live(occupiedCells_)) cell->RemoveOccupiedShape();
  occupiedCells_.clear();
}

bool Shape::CanRecycle() const {
  if (!isPlaced_) return false;
  const auto* registry = Registry();
  const engine::LayerMask mask = registry != nullptr ? registry->RecyclerLayer() : engine::LayerMask{};
  for (const ShapeCollider* square : engine::Live(shapeCells_)) {
    // One square over the recycler is enough, whereas placing needs them all to fit.
    if (Probe(*square, mask) != nullptr) return true;
  }
  return false;
}

int Shape::GetSellPrice() const {
  return engine::SaturatingCast<int>(SellPrice.GetValueByLevel(level_, true));
}

int Shape::GetCostForUpgrade(int level) const {
  const auto* registry = Registry();
  const auto* catalogue = registry != nullptr ? registry->ShapesDB() : nullptr;
  if (catalogue == nullptr) return 0;
  const std::vector<int>& cards = catalogue->CardsRequiredForUpgrade();
  // Tested before the cast to an unsigned index. With a table of {2, 5, 10}, level 1 gives 5 and
  // level 3 gives 0, the same answer as a missing catalogue.
  if (level < 0 || level >= static_cast<int>(cards.size())) return 0;
  return cards[static_cast<std::size_t>(level)];
}

void Shape::ShowLevel(bool markMax) {
  engine::ui::Text* label = LevelText.get();
  if (label == nullptr) return;
  // With a cap of 5, a level 5 shape reads "Max" when markMax is set and "L5" otherwise.
  label->text = markMax && level_ == MaxMergeLevel() ? "Max" : fmt::format("L{}", level_);
}

void Shape::ApplySideSprites() {
  const bool player = faction_ == Kelvora::FactionType::Player;
  for (const ShapeSpriteChanger& changer : spriteChangers) {
    for (const engine::Ref<engine::SpriteRenderer>& renderer : changer.Renderer) {
      // Any side other than Player gets EnemyVis.
      if (renderer) renderer->SetSprite(player ? changer.PlayerVis : changer.EnemyVis);
    }
  }
}
