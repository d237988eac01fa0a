#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/EventSubscription.h"
#include "game/core/ILoadingEvent.h"
#include "game/core/SharedTypes.h"
#include "game/meta/Currency.h"

namespace Kelvora::Pelliq {

// The currency registry: one Currency per currency type, their balances kept in the player
// record, the coins reset to their starting amount at every match start, every change
// announced on the bus. Lives in the init scene from boot to exit, survives scene changes, and
// is a step of the boot loading queue (after the player record has been loaded).
//
// Once the balances are loaded, every save of the record copies them into it first, whoever asks
// for the save.
//
// A type that is not in `currencies` is an authoring fault: the operations that need it log an
// error naming the type and leave everything unchanged (reading as 0, false or no icon). A
// currency without a starting amount is handled the same way where the amount is needed.
class CurrencyManager : public engine::Component, public ILoadingEvent {
 public:
  static CurrencyManager* Instance();

  // Authoring. When several entries share a type, the last one is the one used.
  std::vector<std::shared_ptr<Currency>> currencies;
  std::map<CurrencyType, std::int64_t> startingCurrencyMap;
  // Icon of each currency: the name of a sprite in the sprite atlas.
  std::map<CurrencyType, std::string> CurrencyIconMap;

  // Does nothing for a modifier of 0; otherwise changes the balance and raises
  // EVENT_CURRENCY_UPDATED before returning.
  void UpdateCurrencyCount(CurrencyType currencyType, std::int64_t modifier);
  std::int64_t GetCurrencyCount(CurrencyType currencyType) const;
  // Whether the balance covers `cost`; serves every currency, not only coins.
  bool CheckHasCoinForSink(std::int32_t cost, CurrencyType currencyType) const;
  void GrantCoins(std::int64_t amount);
  // The icon's sprite name; empty when none is authored.
  std::string GetIconForCurrency(CurrencyType cType) const;

  // Loads every balance from the record and gives each never-set one its starting amount
  // (raising EVENT_CURRENCY_UPDATED for it). Completes before returning.
  void StartProcess(std::function<void()> CompleteCallback) override;
  void OnProcessComplete() override {}
  float Progress() override { return progress; }
  void OnLoadingEventComplete() {}

  // Writes the record to the save file; like every save of the record, it carries the balances
  // of this moment.
  void SaveAllCurrencies();

  void Awake() override;
  void OnDestroy() override;

 private:
  Currency* Find(CurrencyType type) const;
  void CopyBalancesToRecord();
  void SaveDataNow(const std::any& arg);
  void HandleLoadSceneRequest(const std::any& arg);
  void Subscribe();

  float progress = 0.0f;
  bool copiesBalances_ = false;
  std::vector<EventSubscription> subscriptions_;
};

}  // namespace Kelvora::Pelliq
