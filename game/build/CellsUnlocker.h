#pragma once

#include <any>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Text.h"
#include "game/build/grid/Cell.h"
#include "game/core/EventSubscription.h"
#include "game/ship/SpaceShip.h"

// A lock panel over a group of a ship's cells: they start locked, and the player pays coins once
// to open them for good.
class CellsUnlocker : public engine::Component {
 public:
  using Cell = Kelvora::Drovane::Gameplay::Cell;

  // Authored.
  float Cost = 0.0f;
  engine::Ref<engine::ui::Text> costText;
  engine::Ref<engine::FeedbackPlayer> unlockFeedback;
  // The area of the grid it covers.
  engine::Ref<engine::BoxCollider2D> cellsCollider;
  engine::Ref<Kelvora::Drovane::Gameplay::SpaceShip> shipAttachedTo;

  // The cells it locks, found when it starts.
  const std::vector<engine::Ref<Cell>>& cells() const { return cells_; }

  // The player's tap: buys the cells if the coins reach the price.
  void TryUnlockCell();
  // A tap the coins did not cover (nothing changed).
  engine::Signal<> OnUnlockRefused;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void HandlePhaseChanged(const std::any& arg);
  void Unlock();
  void ShowPrice(bool shown);

  std::vector<engine::Ref<Cell>> cells_;
  bool purchased_ = false;
  EventSubscription phaseChanged_;
};
