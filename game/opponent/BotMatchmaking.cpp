#include "game/opponent/BotMatchmaking.h"

#include "engine/core/Log.h"
#include "engine/core/SafeNumbers.h"
#include "game/core/SOReferenceProvider.h"
#include "game/save/GameDataManager.h"

namespace Kelvora::Drovane {

void CreateBot(SaveSystem::UserDataBlob& record, const ProgressionDBSO& progression,
               const std::string& name) {
  ProgressionTier tier = ProgressionTier::EASY;
  const int modifier = progression.GetMetaLevelModifier(record.BattleCount, tier);
  record.CurrentBotLevelMod = modifier;
  record.CurrentBotName = name;
  record.CurrentBotTier = tier;
  record.BattleCount = engine::SaturatingAdd(record.BattleCount, 1);
  engine::Log::Info("Enemy {} : Tier {} : Meta Level Modifier {}", name, ProgressionTierName(tier), modifier);
}

void CreateBot() {
  const Helper::SOReferenceProvider* registry = Helper::SOReferenceProvider::Instance();
  const ProgressionDBSO* progression = registry != nullptr ? registry->ProgressionDB() : nullptr;
  if (progression == nullptr) {
    engine::Log::Error("CreateBot: no progression to match an opponent from; the last one stays");
    return;
  }
  CreateBot(Pelliq::GameDataManager::GetInstance().PlayerData(), *progression, registry->GetRandomFakeName());
}

}  // namespace Kelvora::Drovane
