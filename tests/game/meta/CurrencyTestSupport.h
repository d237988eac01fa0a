#pragma once

#include <any>
#include <vector>

#include "game/content/CurrencyContent.h"
#include "game/core/EventController.h"
#include "game/meta/CurrencyManager.h"
#include "game/meta/CurrencyUpdateData.h"
#include "game/save/BlobJson.h"
#include "tests/game/save/SaveFixture.h"

namespace kelvora_test {

// Every EVENT_CURRENCY_UPDATED raised while it exists, in order.
class CurrencyUpdates {
 public:
  CurrencyUpdates() {
    EventController::StartListening(EventID::EVENT_CURRENCY_UPDATED,
                                    Callback::Bind(this, &CurrencyUpdates::On), 0);
  }
  ~CurrencyUpdates() {
    EventController::StopListening(EventID::EVENT_CURRENCY_UPDATED,
                                   Callback::Bind(this, &CurrencyUpdates::On));
  }
  CurrencyUpdates(const CurrencyUpdates&) = delete;
  CurrencyUpdates& operator=(const CurrencyUpdates&) = delete;

  std::vector<Kelvora::Pelliq::CurrencyUpdateData> list;

 private:
  void On(const std::any& arg) {
    if (const auto* update = std::any_cast<Kelvora::Pelliq::CurrencyUpdateData>(&arg))
      list.push_back(*update);
  }
};

// A save folder of its own (see SaveFixture), a fresh player record and a world to put the
// registry in.
class CurrencyFixture : public SaveFixture {
 protected:
  using CurrencyType = Kelvora::CurrencyType;

  void SetUp() override {
    SaveFixture::SetUp();
    Kelvora::Pelliq::GameDataManager::GetInstance().SetPlayerData(Kelvora::SaveSystem::UserDataBlob{});
  }

  // Coins start at 100, dice at 3, gems at 7.
  static Kelvora::Content::CurrencyContent ThreeCurrencies() {
    return {{{CurrencyType::CURRENCY_COIN, 100, "coin"},
             {CurrencyType::CURRENCY_DICE, 3, "rounded_cell"},
             {CurrencyType::CURRENCY_GEMS, 7, "gem"}}};
  }

  Kelvora::Pelliq::CurrencyManager& AddRegistry(const Kelvora::Content::CurrencyContent& content,
                                                const char* name = "CurrencyManager") {
    return Kelvora::Content::AddCurrencyManager(test.CreateObject(name), content);
  }

  Kelvora::SaveSystem::UserDataBlob& record() {
    return Kelvora::Pelliq::GameDataManager::GetInstance().PlayerData();
  }
  // The player record as the save file on disk holds it.
  Kelvora::SaveSystem::UserDataBlob SavedRecord() const {
    return Kelvora::SaveSystem::UserDataFromJson(ReadBytes(SavePath()));
  }

  TestWorld test;
};

}  // namespace kelvora_test
