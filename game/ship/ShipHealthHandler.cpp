/*
 * Keeps a ship's hull and shield points and turns their changes into bars, effects, numbers and
 * signals. A hit drains the shield first and the remainder reaches the hull; bars, number and
 * effect follow, and the damaged or destroyed signal goes out last. Damage numbers share an open
 * flag, a hit count and a sum, which a timed routine flushes.
 */
#include "game/ship/ShipHealthHandler.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/Color.h"
#include "game/core/Utilities.h"
#include "game/ui/FloatingTextManager.h"

namespace {

constexpr engine::Color kDamageColor{1.0f, 0.0f, 0.0f, 1.0f};
constexpr engine::Color kHealColor{0.0f, 1.0f, 0.0f, 1.0f};
constexpr engine::Color kEnemyBarColor{1.0f, 0.0f, 0.0f, 1.0f};

void ShowFloatingText(const std::string& text, engine::Vec3 position, engine::Color color) {
  // Numbers are decoration: a scene without a floating-text manager simply shows none.
  if (Kelvora::FloatingTextManager* texts = Kelvora::FloatingTextManager::Instance())
    texts->ShowFloatingText(text, position, color);
}

}  // namespace

void ShipHealthHandler::Init(Kelvora::FactionType faction, float healthMultiplier) {
  faction_ = faction;
  healthMultiplier_ = healthMultiplier;
  // Multiplies the stored maximum in place, so the base has to be written again before another
  // Init: 1000 at 1.2 becomes 1200, and a second call alone would make it 1440.
  maxHealth_ *= healthMultiplier;
  currentHealth_ = maxHealth_;
  if (faction == Kelvora::FactionType::Enemy) {
    if (engine::ui::FillBar* bar = healthBar.get()) bar->SetFillColor(kEnemyBarColor);
  }
}

void ShipHealthHandler::ResetHealth(float multiplier) {
  maxHealth_ *= multiplier;
  currentHealth_ = maxHealth_;
  UpdateHealthBar();
}

void ShipHealthHandler::TakeDamage(float damage, engine::Vec3 pos, float disableTimer) {
  // Raised before any points are taken, so listeners still read the health from before this hit.
  if (disableTimer != 0.0f && !OnShipDisabled.empty()) OnShipDisabled.Invoke(disableTimer);

  float hullLoss = damage;
  if (currentShieldValue_ > 0.0f) {
    const float shieldBefore = currentShieldValue_;
    currentShieldValue_ -= damage;
    if (currentShieldValue_ > 0.0f) {
      hullLoss = 0.0f;
    } else {
      // Only the part the shield could not cover goes on: 50 damage on 30 shield leaves 20 for the
      // hull. Damage equal to the shield costs the hull nothing but still takes the shield down.
      hullLoss = damage - shieldBefore;
      currentShieldValue_ = 0.0f;
      engine::SetActive(shieldContainer, false);
      engine::SetActive(shieldVisualizer, false);
    }
  }
  // There is no floor here, so the hull can go below zero; Heal and the check below therefore test
  // for <= 0.
  currentHealth_ -= hullLoss;

  UpdateHealthBar();
  if (engine::ui::FillBar* bar = shieldBar.get()) bar->SetFill(currentShieldValue_ / maxShield_);

  // The number is the whole hit, including what the shield absorbed.
  if (showFloatingDmg) ShowDamageNumber(damage);

  // No guard for a hull that is already down: every further hit runs the destruction branch.
  if (currentHealth_ <= 0.0f) {
    PlaceEffect(fx_onDestroy, OwnPosition());
    if (engine::FeedbackPlayer* feedback = Feedback_OnDestroy.get()) feedback->Play();
    OnShipDestroyed.Invoke();
  } else {
    if (engine::FeedbackPlayer* feedback = Feedback_OnHit.get()) feedback->Play();
    PlaceEffect(fx_onHit, pos);
    OnDamageTaken.Invoke();
  }
}

void ShipHealthHandler::Heal(float amount) {
  // A destroyed hull is not repaired.
  if (currentHealth_ <= 0.0f) return;
  currentHealth_ = std::min(currentHealth_ + amount, maxHealth_);
  // The whole amount is shown even when the hull caps it, whatever showFloatingDmg says.
  ShowFloatingText(fmt::format("+{}", Kelvora::Utilities::FormatNumber(amount)), OwnPosition(), kHealColor);
  UpdateHealthBar();
}

void ShipHealthHandler::AddShield(float value) {
  engine::SetActive(shieldContainer, true);
  engine::SetActive(shieldVisualizer, true);
  maxShield_ += value;
  // Shields add up and each addition refills the whole: 100 and then 50 give 150 of 150, whatever
  // was left before.
  currentShieldValue_ = maxShield_;
  if (engine::ui::FillBar* bar = shieldBar.get()) bar->SetFill(1.0f);
}

void ShipHealthHandler::ResetShield() {
  currentShieldValue_ = 0.0f;
  // Clearing the maximum too makes the next AddShield start a new sum instead of adding to the old
  // one.
  maxShield_ = 0.0f;
  engine::SetActive(shieldContainer, false);
  engine::SetActive(shieldVisualizer, false);
}

void ShipHealthHandler::UpdateHealthBar() {
  if (engine::ui::FillBar* bar = healthBar.get()) bar->SetFill(currentHealth_ / maxHealth_);
}

engine::Vec3 ShipHealthHandler::OwnPosition() const {
  return transform().position();
}

void ShipHealthHandler::PlaceEffect(const engine::Prefab<engine::GameObject>* effect, engine::Vec3 position) {
  if (effect == nullptr) return;
  engine::ObjectPool& pool = engine::ObjectPool::Of(world());
  engine::GameObject& copy = pool.Take(*effect, position, 0.0f);
  pool.Return(copy, fxDespawnDelay);
}

void ShipHealthHandler::OnDisable() {
  // The window's routine stops with the component's routines; what it gathered is dropped.
  damageWindowOpen_ = false;
  gatheredHits_ = 0;
  gatheredDamage_ = 0.0;
}

void ShipHealthHandler::ShowDamageNumber(float damage) {
  if (damageWindowOpen_) {
    ++gatheredHits_;
    gatheredDamage_ += damage;
    return;
  }
  ShowFloatingText(Kelvora::Utilities::FormatNumber(-damage), OwnPosition(), kDamageColor);
  OpenDamageWindow();
}

void ShipHealthHandler::OpenDamageWindow() {
  // Without a window (none wanted, or a handler that cannot run a timed call) every hit shows.
  if (floatingDmgWindow <= 0.0f || !isActiveAndEnabled()) return;
  damageWindowOpen_ = true;
  StartRoutine(DamageWindow(floatingDmgWindow));
}

engine::Routine ShipHealthHandler::DamageWindow(float seconds) {
  co_await engine::WaitSeconds(seconds);
  CloseDamageWindow();
}

void ShipHealthHandler::CloseDamageWindow() {
  damageWindowOpen_ = false;
  // A quiet window ends the chain, so the next hit shows at once again. Example with 0.25 seconds:
  // hits of 10, 5 and 7 within the window show -10 immediately and -12 at its close.
  if (gatheredHits_ == 0) return;
  const auto total = static_cast<float>(gatheredDamage_);
  gatheredHits_ = 0;
  gatheredDamage_ = 0.0;
  ShowFloatingText(Kelvora::Utilities::FormatNumber(-total), OwnPosition(), kDamageColor);
  OpenDamageWindow();
}
