#include "game/build/CellsUnlocker.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/SafeNumbers.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/EventController.h"
#include "game/core/FeedbackHelper.h"
#include "game/core/SOReferenceProvider.h"
#include "game/core/Utilities.h"
#include "game/meta/CurrencyManager.h"

namespace {

// One overlap query finds a panel's cells, and it keeps this many results.
constexpr int kMaxCells = 10;

}  // namespace

void CellsUnlocker::Start() {
  cells_.clear();
  auto* physics = world().GetSubsystem<engine::PhysicsWorld>();
  const auto* registry = Kelvora::Helper::SOReferenceProvider::Instance();
  if (physics != nullptr && cellsCollider) {
    // Only cells are looked for, so nothing else under the panel uses up the ten results.
    const engine::LayerMask mask =
        registry != nullptr ? registry->GridCellLayer() : engine::PhysicsWorld::kAllLayers;
    for (engine::Collider2D* collider : physics->OverlapCollider(*cellsCollider, mask, kMaxCells)) {
      if (Cell* cell = collider->gameObject().GetComponent<Cell>()) cells_.emplace_back(cell);
    }
  }
  for (Cell* cell : engine::Live(cells_)) cell->LockCell();
  if (engine::ui::Text* label = costText.get())
    label->text = fmt::format("${}", Kelvora::Utilities::FormatNumber(Cost));
}

void CellsUnlocker::OnEnable() {
  phaseChanged_ = EventSubscription(EventID::EVENT_GAMEPLAY_PHASE_CHANGED,
                                    Callback::Bind(this, &CellsUnlocker::HandlePhaseChanged));
}

void CellsUnlocker::OnDisable() {
  phaseChanged_.Reset();
}

void CellsUnlocker::HandlePhaseChanged(const std::any& arg) {
  const auto* phase = std::any_cast<Kelvora::GameplayPhases>(&arg);
  if (phase == nullptr) return;
  const auto* ship = shipAttachedTo.get();
  // The opponent's panels never show a price.
  ShowPrice(*phase == Kelvora::GameplayPhases::Build && ship != nullptr &&
            ship->FactionType() == Kelvora::FactionType::Player);
}

void CellsUnlocker::ShowPrice(bool shown) {
  if (engine::ui::Text* label = costText.get()) label->gameObject().SetActive(shown);
}

void CellsUnlocker::TryUnlockCell() {
  auto* currencies = Kelvora::Pelliq::CurrencyManager::Instance();
  // Paid once: a tap while the unlock feedback still plays does not pay again.
  if (currencies == nullptr || purchased_) return;
  const auto coins = currencies->GetCurrencyCount(Kelvora::CurrencyType::CURRENCY_COIN);
  if (static_cast<double>(Cost) > static_cast<double>(coins)) {
    OnUnlockRefused.Invoke();
    return;
  }
  // The fraction of a price is dropped: 49.9 takes 49 coins.
  currencies->UpdateCurrencyCount(
      Kelvora::CurrencyType::CURRENCY_COIN,
      engine::SaturatingSub(std::int64_t{0}, engine::SaturatingCast<std::int64_t>(Cost)));
  purchased_ = true;
  if (engine::FeedbackPlayer* feedback = unlockFeedback.get()) {
    Kelvora::Helper::FeedbackHelper::PlayFeedbackWithCallbackOnce(feedback,
                                                                  [self = engine::Ref<CellsUnlocker>(this)] {
                                                                    if (self) self->Unlock();
                                                                  });
    return;
  }
  Unlock();
}

void CellsUnlocker::Unlock() {
  for (Cell* cell : engine::Live(cells_)) cell->UnlockCell();
  // Bought once: the panel and its collider go away.
  gameObject().SetActive(false);
}
