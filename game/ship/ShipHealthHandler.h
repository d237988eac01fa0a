#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Signal.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/ui/FillBar.h"
#include "game/core/SharedTypes.h"

// The one damage-taking component: every mothership and every drone carries one. Hit points, a
// shield that absorbs damage first (motherships), damage and heal numbers, pooled hit and
// destruction effects, health and shield bars, and notices to the owner.
class ShipHealthHandler : public engine::Component {
 public:
  // Authored references; any may be empty.
  engine::Ref<engine::ui::FillBar> healthBar;
  engine::Ref<engine::ui::FillBar> shieldBar;
  engine::Ref<engine::GameObject> shieldContainer;
  engine::Ref<engine::GameObject> shieldVisualizer;
  const engine::Prefab<engine::GameObject>* fx_onHit = nullptr;
  const engine::Prefab<engine::GameObject>* fx_onDestroy = nullptr;
  engine::Ref<engine::FeedbackPlayer> Feedback_OnDestroy;
  engine::Ref<engine::FeedbackPlayer> Feedback_OnHit;
  float fxDespawnDelay = 1.0f;
  bool showFloatingDmg = true;
  // Damage numbers of a hull under fire are gathered: the first hit shows its number at once
  // and opens a window of this many seconds (scaled time); the hits inside it show as one
  // number, their sum, when it closes, which opens the next window. So a hull shows at most one
  // number a window however many guns hit it. 0 shows every hit's own number. Heal numbers are
  // never gathered.
  float floatingDmgWindow = 0.25f;

  // Notices to the owner.
  engine::Signal<> OnDamageTaken;
  engine::Signal<> OnShipDestroyed;
  engine::Signal<float> OnShipDisabled;

  Kelvora::FactionType Faction() const { return faction_; }
  float MaxHealth() const { return maxHealth_; }
  void SetMaxHealth(float value) { maxHealth_ = value; }
  float CurrentHealth() const { return currentHealth_; }
  void SetCurrentHealth(float value) { currentHealth_ = value; }
  float CurrentShield() const { return currentShieldValue_; }
  float MaxShield() const { return maxShield_; }
  float HealthMultiplier() const { return healthMultiplier_; }

  // The owner writes the base maximum first; Init multiplies it and fills the hull.
  void Init(Kelvora::FactionType faction, float healthMultiplier);
  void ResetHealth(float multiplier);
  void TakeDamage(float damage, engine::Vec3 pos, float disableTimer);
  void Heal(float amount);
  void AddShield(float value);
  void ResetShield();

  void OnDisable() override;

 private:
  // A bar's fill is a plain ratio; 0 / 0 (no shield ever added) reads as an empty bar.
  void UpdateHealthBar();
  engine::Vec3 OwnPosition() const;
  // A pooled copy of `effect` at `position`, handed back after fxDespawnDelay.
  void PlaceEffect(const engine::Prefab<engine::GameObject>* effect, engine::Vec3 position);
  // Shows `damage` at once, or adds it to the open window's sum.
  void ShowDamageNumber(float damage);
  void OpenDamageWindow();
  void CloseDamageWindow();
  // Closes the window once its seconds are over; a routine of its own rather than a named call,
  // which would build a name and a callback for every window of a battle.
  engine::Routine DamageWindow(float seconds);

  Kelvora::FactionType faction_ = Kelvora::FactionType::Null;
  float maxHealth_ = 0.0f;
  float currentHealth_ = 0.0f;
  float healthMultiplier_ = 1.0f;
  float currentShieldValue_ = 0.0f;
  float maxShield_ = 0.0f;
  bool damageWindowOpen_ = false;
  int gatheredHits_ = 0;
  double gatheredDamage_ = 0.0;  // a double, so a sum of hits such as 3.18 reads as 12.72, not 12.719999
};
