/*
 * Manages the player's hand of shapes: deals it from a weighted draw pile into a row of slots,
 * sells rerolls, and turns touches into moves, merges, sales and cell unlocks. Init comes first,
 * since it makes the slots and the pile that SpawnNewShapes deals from. A finger down picks a
 * shape, Update carries it along, and the finger's release lets PreviewDrop classify the spot
 * before Drop acts on it. `shapes_` holds the shapes still in the hand, while `placedShapeIDs_`
 * records the ids of those that left it for the ship. A phase change away from building cancels a
 * drag in progress.
 */
#include "game/build/ShapeManager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/SafeNumbers.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/build/CellsUnlocker.h"
#include "game/build/ShapesDBSO.h"
#include "game/core/EventController.h"
#include "game/core/SOReferenceProvider.h"
#include "game/core/Utilities.h"
#include "game/meta/CurrencyManager.h"
#include "game/save/GameDataManager.h"
#include "game/ship/modules/BaseModule.h"

namespace {

using Kelvora::Drovane::ShapeTemplate;

// How far the finger probes reach; they start on the point itself.
constexpr float kFingerReach = 20.0f;

// May be null, and callers here bring their own fallback: no slots, a spawn scale of 1, a reroll
// price of 0.
Kelvora::Helper::SOReferenceProvider* Registry() {
  return Kelvora::Helper::SOReferenceProvider::Instance();
}

engine::Vec3 Uniform(float scale) {
  return {scale, scale, scale};
}

}  // namespace

void ShapeManager::Init() {
  const auto* registry = Registry();
  ShapesCount_ = registry != nullptr ? registry->ShapesCount() : 0;
  // A second set-up starts over: the old hand goes with its slots.
  ClearExisingShapes();
  for (engine::GameObject* holder : engine::Live(shapeHolders_)) engine::Destroy(*holder);
  shapeHolders_.clear();
  if (engine::GameObject* container = Contianer.get()) {
    for (int i = 0; i < ShapesCount_; ++i) {
      engine::GameObject& slot = handSlotTemplate != nullptr
                                     ? handSlotTemplate->Instantiate(container->transform())
                                     : container->CreateChild("Slot");
      slot.SetName(fmt::format("Slot {}", i));
      // Centres the row on the container. With three slots and an OffsetX of 2, x runs -2, 0, 2; a
      // single slot sits at 0.
      const float x = OffsetX * static_cast<float>(i) - OffsetX * static_cast<float>(ShapesCount_ - 1) * 0.5f;
      slot.transform().SetLocalPosition({x, 0.0f, 0.0f});
      shapeHolders_.emplace_back(slot);
    }
  }
  placedShapeIDs_.clear();
  shapesDB_ = registry != nullptr ? registry->ShapesDB() : nullptr;
  // Doubles as the level at which the price curve is read, so the first reroll costs the curve's
  // level 1 value. It must be set before UpdateRerollLabel below.
  rerollCount_ = 1;
  spawnIndex_ = 0;
  initPos_ = {-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
              -std::numeric_limits<float>::infinity()};
  // Needs `shapesDB_` from above. `spawnIndex_` is back at 0 by now, so it cannot point past the
  // end of a new, shorter pile.
  BuildDrawPile();
  UpdateRerollLabel();
}

void ShapeManager::BuildDrawPile() {
  randomShapeCollection_.clear();
  if (shapesDB_ == nullptr) {
    engine::Log::Error("ShapeManager: no shape catalogue; the hand stays empty");
    return;
  }
  // A deck size of -1 means no separate deck: the pile is then drawn from all unlocked modules
  // instead of the player's deck.
  Kelvora::SaveSystem::UserDataBlob& record = Kelvora::Pelliq::GameDataManager::GetInstance().PlayerData();
  // The boot seeds the deck (DeckSeeding); the hand plays the record as it is.
  const std::vector<std::int32_t>& source =
      shapesDB_->DeckSize() == -1 ? record.UnlockedModules : record.PlayerDeck;
  for (const std::int32_t id : source) {
    if (const ShapeTemplate* shape = shapesDB_->GetShape(id)) {
      randomShapeCollection_.push_back(shape);
    } else {
      engine::Log::Error("ShapeManager: the deck names shape {}, which the catalogue does not have", id);
    }
  }
  // Each type stands in the pile as many times as its weight.
  const std::size_t listed = randomShapeCollection_.size();
  // `listed` is fixed before the pile grows, so the added copies are not multiplied in turn. The
  // inner loop starts at 1 because the listed entry is itself the first copy: weight 3 adds two
  // more, and a weight of 1 or less adds none but still leaves one.
  for (std::size_t i = 0; i < listed; ++i) {
    // Copied out of the vector first, since push_back may reallocate it while the copies are
    // added.
    const ShapeTemplate* shape = randomShapeCollection_[i];
    for (int copy = 1; copy < shape->definition.spawnWeight; ++copy) randomShapeCollection_.push_back(shape);
  }
  randomShapeCollection_ = Kelvora::Utilities::Shuffle(randomShapeCollection_);
}

// Destroys just the hand. Shapes on the ship survive, because Drop takes a shape out of `shapes_`
// when it leaves the hand.
void ShapeManager::ClearExisingShapes() {
  for (Shape* shape : engine::Live(shapes_)) engine::Destroy(shape->gameObject());
  shapes_.clear();
}

void ShapeManager::SpawnNewShapes() {
  ClearExisingShapes();
  if (randomShapeCollection_.empty()) {
    engine::Log::Error("ShapeManager: the draw pile is empty; no hand is dealt");
    return;
  }
  const float spawnScale = Registry() != nullptr ? Registry()->ShapeSpawnScale() : 1.0f;
  for (engine::GameObject* slot : engine::Live(shapeHolders_)) {
    // The index is in range because the pile is not empty and the wrap below resets it as soon as
    // it reaches the size.
    const ShapeTemplate* next = randomShapeCollection_[static_cast<std::size_t>(spawnIndex_)];
    Shape& shape = next->prefab.Instantiate(slot->transform());
    shape.transform().SetLocalPosition({});
    shape.Init(Kelvora::FactionType::Player, 1);
    shapes_.emplace_back(shape);
    // Shrinks the drawing alone. The square colliders hang under a different child and keep their
    // full size, which is why OnFingerDown asks the slots first.
    if (engine::GameObject* visuals = shape.VisualContainer())
      visuals->transform().SetLocalScale(Uniform(spawnScale));
    // The index carries on from hand to hand. With a pile of five and three slots, the first hand
    // takes entries 0 to 2 and the second takes 3, 4 and then 0, from a reshuffled pile if
    // `shuffleOnExhaust` is set.
    if (++spawnIndex_ >= static_cast<int>(randomShapeCollection_.size())) {
      if (shuffleOnExhaust) randomShapeCollection_ = Kelvora::Utilities::Shuffle(randomShapeCollection_);
      spawnIndex_ = 0;
    }
  }
  RequestMergingTutorial();
}

// The curve's value is clamped to the int range by the cast, so a steep curve at a high reroll
// count cannot overflow.
int ShapeManager::RerollPrice() const {
  const auto* registry = Registry();
  return registry != nullptr
             ? engine::SaturatingCast<int>(registry->ShapeRerollCost().GetValueByLevel(rerollCount_, true))
             : 0;
}

void ShapeManager::RerollShapes() {
  auto* currencies = Kelvora::Pelliq::CurrencyManager::Instance();
  // Read before the count goes up, so the player pays the price the label has been showing.
  const int price = RerollPrice();
  if (currencies != nullptr && currencies->CheckHasCoinForSink(price, Kelvora::CurrencyType::CURRENCY_COIN)) {
    // Widened to 64 bits before the sign is changed, so the negation cannot overflow.
    currencies->UpdateCurrencyCount(Kelvora::CurrencyType::CURRENCY_COIN, -std::int64_t{price});
    SpawnNewShapes();
    // Raised only for a reroll that was paid for; a refused one leaves the price where it was.
    ++rerollCount_;
  } else {
    OnRerollRefused.Invoke();
  }
  UpdateRerollLabel();
}

void ShapeManager::UpdateRerollLabel() {
  if (engine::ui::Text* label = rerollCostText.get()) label->text = fmt::format("Reroll $ {}", RerollPrice());
}

void ShapeManager::OnEnable() {
  if (auto* touch = world().GetSubsystem<engine::Touch>()) {
    fingerDown_ = touch->fingerDown().Connect([this](const engine::Finger& finger) { OnFingerDown(finger); });
    fingerUp_ = touch->fingerUp().Connect([this](const engine::Finger& finger) { OnFingerUp(finger); });
  }
  phaseChanged_ = EventSubscription(EventID::EVENT_GAMEPLAY_PHASE_CHANGED,
                                    Callback::Bind(this, &ShapeManager::HandlePhaseChanged));
}

// The handlers are bound to `this`, so their connections are dropped whenever the component is
// disabled. OnEnable makes them again.
void ShapeManager::OnDisable() {
  fingerDown_.Reset();
  fingerUp_.Reset();
  phaseChanged_.Reset();
  HideModuleInfo();
}

// Returns false and leaves `point` untouched when there is no main camera, so callers must check
// the result before using it.
bool ShapeManager::WorldPoint(engine::Vec2 screen, engine::Vec2& point) const {
  const engine::Camera* camera = engine::Camera::main(world());
  if (camera == nullptr) return false;
  const engine::Vec3 world = camera->ScreenToWorldPoint(screen);
  point = {world.x, world.y};
  return true;
}

void ShapeManager::Update() {
  Shape* held = holdingShape_.get();
  if (held == nullptr) return;
  const auto* touch = world().GetSubsystem<engine::Touch>();
  const engine::Finger* finger = touch != nullptr ? touch->GetFinger(0) : nullptr;
  engine::Vec2 point;
  // Without a finger or a camera the shape stays where it last was.
  if (finger == nullptr || !WorldPoint(finger->screenPosition, point)) return;
  held->transform().SetPosition({point.x + dragOffset.x, point.y + dragOffset.y, 0.0f});
}

void ShapeManager::OnFingerDown(const engine::Finger& finger) {
  // One shape is held at a time, so a second finger cannot replace it, and touches on the
  // interface never reach the board.
  if (holdingShape_ || finger.overInterface) return;
  engine::Vec2 point;
  auto* physics = world().GetSubsystem<engine::PhysicsWorld>();
  const auto* registry = Registry();
  if (physics == nullptr || registry == nullptr || !WorldPoint(finger.screenPosition, point)) return;

  // A tray takes the finger for the shape on it, before the squares: a wide shape's squares reach
  // past its drawn size, over the next tray.
  if (Shape* shape = ShapeInSlotAt(point)) {
    Pick(*shape, point);
    return;
  }
  if (const auto hit = physics->Raycast(point, {0.0f, 0.0f}, kFingerReach, registry->ShapeLayer())) {
    const auto* square = hit->collider->gameObject().GetComponent<ShapeCollider>();
    Shape* shape = square != nullptr ? square->OwnerShape() : nullptr;
    if (shape != nullptr && shape->Faction() == Kelvora::FactionType::Player) Pick(*shape, hit->point);
    // A square that was hit uses up the touch even if its shape is not the player's, so nothing on
    // the unlock layer beneath it reacts.
    return;
  }
  if (const auto hit = physics->Raycast(point, {0.0f, 0.0f}, kFingerReach, registry->GridUnlockLayer())) {
    // A panel may take the finger through a wider area of its own.
    if (auto* unlocker = hit->collider->gameObject().GetComponentInParent<CellsUnlocker>())
      unlocker->TryUnlockCell();
  }
}

Shape* ShapeManager::ShapeInSlotAt(engine::Vec2 point) const {
  // A slot size of zero or less in either direction turns tray picking off and leaves the squares'
  // colliders to find the shape.
  if (slotSize.x <= 0.0f || slotSize.y <= 0.0f) return nullptr;
  for (Shape* shape : engine::Live(shapes_)) {
    // A hand shape's parent is its slot, because SpawnNewShapes instantiates it there and dragging
    // changes its position without changing its parent.
    const engine::GameObject* slot =
        shape->transform().parent() != nullptr ? &shape->transform().parent()->gameObject() : nullptr;
    if (slot == nullptr) continue;
    const engine::Vec3 centre = slot->transform().position();
    // Compares against half the size on each side of the centre, edges included: a slot 2 wide
    // centred at x = 3 takes points from 2 to 4.
    if (std::abs(point.x - centre.x) <= slotSize.x * 0.5f &&
        std::abs(point.y - centre.y) <= slotSize.y * 0.5f)
      return shape;
  }
  return nullptr;
}

void ShapeManager::Pick(Shape& shape, engine::Vec2 point) {
  holdingShape_ = &shape;
  // Has to be saved before the shape jumps to the finger. ReturnHeldShape uses it to put a placed
  // shape back.
  initPos_ = shape.transform().position();
  shape.transform().SetPosition({point.x + dragOffset.x, point.y + dragOffset.y, 0.0f});
  const auto* registry = Registry();
  if (engine::GameObject* visuals = shape.VisualContainer()) {
    engine::Tween::Scale(visuals->transform(), Uniform(1.0f),
                         registry != nullptr ? registry->ShapeSpawnScaleDuration() : 0.0f);
  }
  if (showModuleInfo) ShowModuleInfo(shape);
  if (engine::ui::Text* label = recycleCostText.get()) {
    // Shows the refund for a shape on the ship. A hand shape cannot be sold, so its label is
    // blank.
    label->text = shape.IsPlaced() ? fmt::format("+{} <sprite=0>", shape.GetSellPrice()) : std::string();
  }
}

void ShapeManager::OnFingerUp(const engine::Finger&) {
  if (engine::ui::Text* label = recycleCostText.get()) label->text.clear();
  if (!holdingShape_) return;
  // Drop works through `holdingShape_`, so the reference is cleared only afterwards. The tutorial
  // check follows both, when `placedShapeIDs_` already counts a shape just placed.
  Drop();
  holdingShape_.reset();
  RequestMergingTutorial();
  HideModuleInfo();
}

// Works out what letting go now would do without changing anything, so it can be asked during a
// drag. Drop uses the same answer, which keeps the preview and the result in step.
ShapeManager::DropPreview ShapeManager::PreviewDrop() const {
  DropPreview preview;
  const Shape* shape = holdingShape_.get();
  if (shape == nullptr) return preview;
  using Outcome = DropPreview::Outcome;
  preview.squares = shape->TestSquares();
  std::vector<Shape::Cell*> cells;
  // The placement test passes when every square fits (Shape::CanPlaceShape).
  for (const Shape::SquareTest& square : preview.squares) {
    // Cells of fitting squares only, so a shape with three of four squares on free cells collects
    // 3 against 4 and is not placed.
    if (square.fits) cells.push_back(square.cell);
  }
  // The grid comes before the recycle area: a shape over both is moved, not sold.
  if (cells.size() == preview.squares.size()) {
    preview.mergeTarget = shape->MergeTarget(cells);
    preview.outcome = preview.mergeTarget != nullptr ? Outcome::Merge : Outcome::Place;
  } else if (shape->CanRecycle()) {
    preview.outcome = Outcome::Sell;
  } else {
    // A hand shape cannot be sold: off the grid it goes back to its slot.
    preview.outcome = Outcome::Return;
  }
  return preview;
}

void ShapeManager::Drop() {
  // Dereferenced unchecked: the caller must make sure that a shape is held, as OnFingerUp does.
  Shape& shape = *holdingShape_;
  auto* ship = playerShip.get();
  using Outcome = DropPreview::Outcome;
  // The outcome is settled before any branch changes the shape or its cells.
  switch (PreviewDrop().outcome) {
    case Outcome::Place:
    case Outcome::Merge:
      if (shape.IsPlaced()) {
        // A shape already on the ship gives up its old cells before it takes the new ones. Its id
        // is in `placedShapeIDs_` already and is not added again.
        shape.RemoveShape();
      } else {
        // Leaving the list keeps the next deal or reroll from destroying a shape that is now on
        // the ship.
        std::erase(shapes_, &shape);
        placedShapeIDs_.push_back(shape.ShapeID());
      }
      shape.PlaceShapeOnShip(ship);
      return;
    case Outcome::Sell:
      if (auto* currencies = Kelvora::Pelliq::CurrencyManager::Instance()) {
        currencies->UpdateCurrencyCount(Kelvora::CurrencyType::CURRENCY_COIN, shape.GetSellPrice());
      }
      // Removes a single entry, because the same id can be listed more than once: selling one
      // shape 4 from 4, 4, 7 leaves 4, 7.
      if (auto it = std::find(placedShapeIDs_.begin(), placedShapeIDs_.end(), shape.ShapeID());
          it != placedShapeIDs_.end()) {
        placedShapeIDs_.erase(it);
      }
      // Taken off the ship before it is destroyed, so its cells are released first.
      shape.RemoveShape();
      engine::Destroy(shape.gameObject());
      return;
    case Outcome::Nothing:
    case Outcome::Return:
      ReturnHeldShape();
      return;
  }
}

void ShapeManager::ReturnHeldShape() {
  Shape* shape = holdingShape_.get();
  if (shape == nullptr) return;
  if (shape->IsPlaced()) {
    // Its cells were never released.
    shape->transform().SetPosition(initPos_);
    return;
  }
  const auto* registry = Registry();
  if (engine::GameObject* visuals = shape->VisualContainer()) {
    engine::Tween::Scale(visuals->transform(),
                         Uniform(registry != nullptr ? registry->ShapeSpawnScale() : 1.0f),
                         registry != nullptr ? registry->ShapeSpawnScaleDuration() : 0.0f);
  }
  // The slot is still the parent, so the local origin is the slot's centre and `initPos_` is not
  // needed.
  shape->transform().SetLocalPosition({});
}

void ShapeManager::HandlePhaseChanged(const std::any& arg) {
  // The pointer form of any_cast gives null for an argument of another type instead of throwing,
  // and such an event is ignored.
  const auto* phase = std::any_cast<Kelvora::GameplayPhases>(&arg);
  if (phase == nullptr || *phase == Kelvora::GameplayPhases::Build || !holdingShape_) return;
  // The shape goes back without a drop, so nothing is placed or sold by the phase change. The
  // reference is cleared next, and the later finger release then finds nothing to drop.
  ReturnHeldShape();
  holdingShape_.reset();
  HideModuleInfo();
}

void ShapeManager::RequestMergingTutorial() {
  for (const Shape* shape : engine::Live(shapes_)) {
    // A hand shape whose id is also recorded as placed is a possible merge, which is the moment to
    // ask for the merging tutorial.
    if (std::find(placedShapeIDs_.begin(), placedShapeIDs_.end(), shape->ShapeID()) !=
        placedShapeIDs_.end()) {
      EventController::TriggerEvent(EventID::EVENT_REQUEST_FTUE_PANEL,
                                    std::any(Kelvora::FTUEScreens::MODULE_MERGING));
    }
  }
}

void ShapeManager::ShowModuleInfo(const Shape& shape) {
  const Shape::BaseModule* module = shape.Module();
  // A shape can lack a module, as BuildShape allows; the panel is then not opened.
  if (module == nullptr) return;
  engine::SetActive(moduleInfo, true);
  if (engine::ui::Text* name = moduleInfo_Name.get()) name->text = module->DisplayName;
  if (engine::ui::Text* description = moduleInfo_Desc.get()) {
    description->text = useShortDesc ? module->DisplayDesc_Short : module->DisplayDescription;
  }
}

void ShapeManager::HideModuleInfo() {
  engine::SetActive(moduleInfo, false);
}
