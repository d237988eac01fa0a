/*
 * Picks the next opponent and writes its level modifier, name and tier into the player record,
 * where the battle code reads them. The overload without arguments gathers the record, progression
 * and name from the running game and hands them to the other, which draws from the progression
 * first and then lets OpponentChoice override parts of the result.
 */
#include "game/opponent/BotMatchmaking.h"

#include "engine/core/Log.h"
#include "engine/core/SafeNumbers.h"
#include "game/core/OpponentChoice.h"
#include "game/core/SOReferenceProvider.h"
#include "game/save/GameDataManager.h"

namespace Kelvora::Drovane {

void CreateBot(SaveSystem::UserDataBlob& record, const ProgressionDBSO& progression, const std::string& name,
               const PlayerRecordsDB* records) {
  ProgressionTier tier = ProgressionTier::EASY;
  // Gives the modifier and, through its second argument, the tier. It runs even if the choice
  // fixes the modifier, as the tier still has to come from here, and it must read BattleCount
  // before the count goes up below.
  int modifier = progression.GetMetaLevelModifier(record.BattleCount, tier);
  const OpponentChoice& choice = OpponentChoice::Current();
  if (choice.LevelModifier) modifier = *choice.LevelModifier;
  if (!choice.RecordName.empty()) {
    // With no record catalogue the name counts as not found and takes the first error branch.
    const PlayerRecordsDB::Record chosen =
        records != nullptr ? records->FindByName(choice.RecordName) : nullptr;
    // Random stands for "no tier" here, which is why it is refused below instead of being stored.
    const ProgressionTier chosenTier = chosen ? records->TierOf(*chosen) : ProgressionTier::Random;
    if (!chosen) {
      engine::Log::Error("CreateBot: no recorded game is called \"{}\"; the tier is the progression's",
                         choice.RecordName);
    } else if (chosenTier == ProgressionTier::Random) {
      engine::Log::Error("CreateBot: the recorded game \"{}\" is in no tier; the tier is the progression's",
                         choice.RecordName);
    } else {
      tier = chosenTier;
    }
  }
  record.CurrentBotLevelMod = modifier;
  // A challenge replays one of the player's own games: it goes by that name, not a made-up one.
  record.CurrentBotName = choice.OwnRecords ? kOwnRecordOpponentName : name;
  record.CurrentBotTier = tier;
  // Saturating, because a plain increment at the top of the int range would be undefined
  // behaviour.
  record.BattleCount = engine::SaturatingAdd(record.BattleCount, 1);
  engine::Log::Info("Enemy {} : Tier {} : Meta Level Modifier {}", name, ProgressionTierName(tier), modifier);
}

void CreateBot() {
  const Helper::SOReferenceProvider* registry = Helper::SOReferenceProvider::Instance();
  const ProgressionDBSO* progression = registry != nullptr ? registry->ProgressionDB() : nullptr;
  if (progression == nullptr) {
    engine::Log::Error("CreateBot: no progression to match an opponent from; the last one stays");
    // Returns before anything is written, so the battle count does not move either.
    return;
  }
  CreateBot(Pelliq::GameDataManager::GetInstance().PlayerData(), *progression, registry->GetRandomFakeName(),
            registry->PlayRecordsDB());
}

}  // namespace Kelvora::Drovane
