#pragma once

#include <string>

#include "game/match/ProgressionDBSO.h"
#include "game/opponent/PlayerRecordsDB.h"
#include "game/save/UserDataBlob.h"

namespace Kelvora::Drovane {

inline constexpr const char* kOwnRecordOpponentName = "YOU (RECORDED)";

// Matches the player against a bot for the battle about to start: the tier and level modifier
// of battle `record.BattleCount` from `progression`, shown under `name`, stored in the record,
// whose battle count goes up by one (held at the top of the int range; a negative count from a
// save reads the pattern backwards from its end). Writes the information line "Enemy <name> :
// Tier <TIER> : Meta Level Modifier <modifier>". The record is not saved here: the scene request
// that follows saves it.
//
// The process's OpponentChoice comes first: its LevelModifier is stored instead of the draw's,
// and a RecordName found in `records` stores that record's tier (a name it does not hold, or a
// record in no tier collection, keeps the draw's tier, with an error); with OwnRecords the
// opponent is called kOwnRecordOpponentName.
void CreateBot(SaveSystem::UserDataBlob& record, const ProgressionDBSO& progression, const std::string& name,
               const PlayerRecordsDB* records = nullptr);

// The same for the loaded player record, the registry's progression, its recorded games and one
// of its made-up names; without a registry or a progression it only logs an error and leaves the
// record alone.
void CreateBot();

}  // namespace Kelvora::Drovane
