/*
 * Routes balance changes, queries and saves for the game's currencies through one claimed
 * instance. Awake claims the singleton slot and subscribes to the quit and scene-load events;
 * StartProcess then loads the balances, installs a hook that runs before a record save, and fills
 * in starting amounts. From then on a change goes through Find to a Currency, which raises the
 * event, and reaches the record only when a save runs the hook. Both event handlers end in a save.
 */
#include "game/meta/CurrencyManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SafeNumbers.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "game/core/EventSubscription.h"
#include "game/save/GameDataManager.h"

namespace Kelvora::Pelliq {
namespace {

using Slot = engine::SingletonSlot<CurrencyManager>;

}  // namespace

CurrencyManager* CurrencyManager::Instance() {
  return Slot::Get();
}

void CurrencyManager::Awake() {
  // A second registry removes itself at once, before it could answer any event.
  if (!Slot::Claim(*this)) {
    engine::Destroy(gameObject());
    return;
  }
  if (gameObject().parent() == nullptr) world().scenes().DontDestroyOnLoad(gameObject());
  Subscribe();
}

void CurrencyManager::OnDestroy() {
  // The hook captures this, so it has to go before the object does. The flag keeps a registry that
  // never installed one, such as a duplicate removed in Awake, from clearing the hook of the live
  // registry.
  if (copiesBalances_) GameDataManager::SetBeforeSave({});
  Slot::Release(*this);
}

void CurrencyManager::Subscribe() {
  subscriptions_.emplace_back(EventID::EVENT_APPLICATION_QUIT,
                              Callback::Bind(this, &CurrencyManager::SaveDataNow));
  subscriptions_.emplace_back(EventID::EVENT_LOAD_SCENE_REQUEST,
                              Callback::Bind(this, &CurrencyManager::HandleLoadSceneRequest));
}

Currency* CurrencyManager::Find(CurrencyType type) const {
  Currency* found = nullptr;
  for (const std::shared_ptr<Currency>& currency : currencies) {
    if (currency && currency->Type() == type) found = currency.get();
  }
  if (found == nullptr) engine::Log::Error("CurrencyManager: no currency of type {}", CurrencyTypeName(type));
  return found;
}

void CurrencyManager::UpdateCurrencyCount(CurrencyType currencyType, std::int64_t modifier) {
  if (modifier == 0) return;
  if (Currency* currency = Find(currencyType)) currency->UpdateCurrencyCount(modifier);
}

std::int64_t CurrencyManager::GetCurrencyCount(CurrencyType currencyType) const {
  const Currency* currency = Find(currencyType);
  return currency != nullptr ? currency->p_CurrencyCount() : 0;
}

bool CurrencyManager::CheckHasCoinForSink(std::int32_t cost, CurrencyType currencyType) const {
  const Currency* currency = Find(currencyType);
  // A balance equal to the cost is enough. An absent currency fails even for a cost of 0, unlike a
  // currency whose balance is 0.
  return currency != nullptr && currency->p_CurrencyCount() >= static_cast<std::int64_t>(cost);
}

void CurrencyManager::GrantCoins(std::int64_t amount) {
  UpdateCurrencyCount(CurrencyType::CURRENCY_COIN, amount);
}

std::string CurrencyManager::GetIconForCurrency(CurrencyType cType) const {
  auto it = CurrencyIconMap.find(cType);
  if (it == CurrencyIconMap.end()) {
    engine::Log::Error("CurrencyManager: no icon for {}", CurrencyTypeName(cType));
    return {};
  }
  return it->second;
}

void CurrencyManager::StartProcess(std::function<void()> CompleteCallback) {
  progress = 0.0f;
  for (const std::shared_ptr<Currency>& currency : currencies) {
    if (currency) currency->LoadCurrencyCount();
  }
  // Only balances loaded from the record go back into it: before that they would overwrite it.
  GameDataManager::SetBeforeSave([this] { CopyBalancesToRecord(); });
  copiesBalances_ = true;
  // A second pass, so the events raised below find every balance already loaded.
  for (const std::shared_ptr<Currency>& currency : currencies) {
    if (!currency || currency->p_CurrencyCount() != kBalanceNeverSet) continue;
    const CurrencyType type = currency->Type();
    auto start = startingCurrencyMap.find(type);
    if (start == startingCurrencyMap.end()) {
      // Left at the mark, so that a build which authors the amount still applies it.
      engine::Log::Error("CurrencyManager: no starting amount for {}", CurrencyTypeName(type));
      continue;
    }
    // The mark itself is the current balance, so it has to be cancelled out: for a start of 100
    // the modifier is 100 - (-583) = 683, and -583 + 683 gives 100. Listeners see 683 as the
    // modified value.
    UpdateCurrencyCount(type, engine::SaturatingSub(start->second, kBalanceNeverSet));
  }
  progress = 1.0f;
  if (CompleteCallback) CompleteCallback();
}

void CurrencyManager::CopyBalancesToRecord() {
  for (const std::shared_ptr<Currency>& currency : currencies) {
    if (currency) currency->SaveCurrencyCount();
  }
}

void CurrencyManager::SaveAllCurrencies() {
  GameDataManager::GetInstance().SaveData();
}

void CurrencyManager::SaveDataNow(const std::any& /*arg*/) {
  SaveAllCurrencies();
}

void CurrencyManager::HandleLoadSceneRequest(const std::any& arg) {
  // The pointer form of any_cast yields null for another payload type instead of throwing; such a
  // request skips the reset and still saves.
  const auto* scene = std::any_cast<ESceneIndex>(&arg);
  if (scene != nullptr && *scene == ESceneIndex::EGameScene) {
    // Every match starts with the same coins, whatever the last one left.
    auto start = startingCurrencyMap.find(CurrencyType::CURRENCY_COIN);
    if (start == startingCurrencyMap.end()) {
      engine::Log::Error("CurrencyManager: no starting amount for {}",
                         CurrencyTypeName(CurrencyType::CURRENCY_COIN));
    } else if (Currency* coins = Find(CurrencyType::CURRENCY_COIN)) {
      coins->SetCurrencyCount(start->second);
    }
  }
  // Comes after the reset, so once the hook is installed the save carries the reset coins.
  SaveAllCurrencies();
}

}  // namespace Kelvora::Pelliq
