/*
 * Builds the one good MatchReplay that the replay tests start from. The time and match number are
 * arguments because saved files are named after them; tests change other fields on the returned
 * copy. Its inputs stay in step order and its record comes from the save's own ToJson, since
 * WriteReplay refuses a replay that breaks either rule.
 */
#pragma once

#include <string>

#include "game/replay/MatchReplay.h"
#include "game/save/BlobJson.h"
#include "game/save/UserDataBlob.h"

namespace kelvora_test {

// A replay with every field set to something other than its default: values without a short
// decimal form, a seed above INT64_MAX, a key among the touches.
inline Kelvora::Replays::MatchReplay SampleReplay(const std::string& recordedAt = "2026-12-25T15:04:34Z",
                                                  int matchNumber = 1) {
  using namespace Kelvora::Replays;
  MatchReplay replay;
  replay.build = "0.1.0";
  replay.contentHash = "00ff00ff00ff00ff";
  replay.recordedAt = recordedAt;
  replay.seed = 18446744073709551557ull;
  replay.matchNumber = matchNumber;
  // The quotes have to be escaped in JSON.
  replay.opponentName = "Nova \"Ace\" K";
  replay.opponentTier = 3;
  replay.opponentLevelModifier = -1;
  replay.opponentRecord = "Record_20261225T125725Z-auto-sharp-s13";
  replay.opponentNamed = true;

  Kelvora::SaveSystem::UserDataBlob player;
  player.UserName = "Pilot";
  player.LastLaunchEpochTime = 1798200000;
  player.LastCloseEpochTime = 1798200000;
  player.TalentValues = {0.1f, 1.0f, 0.90000004f};
  replay.playerRecord = Kelvora::SaveSystem::ToJson(player);

  // 0.1 + 0.2 is 0.30000000000000004; cut to 0.3 it would come back with other bits.
  replay.clock = {7, 0.1 + 0.2, 1.0 / 3.0, 12345.678901234567};
  replay.screenWidth = 1080;
  replay.screenHeight = 1920;

  ReplayInput down;
  down.step = 120;
  down.touch = {engine::TouchPhase::Down, 0, {270.5f, 612.25f}, engine::TouchSpace::Canvas};
  ReplayInput move = down;
  move.step = 121;
  move.touch.phase = engine::TouchPhase::Move;
  move.touch.position = {0.1f, 1.0f / 3.0f};
  ReplayInput up = move;
  // The same step as the move: steps may repeat but not go back.
  up.step = 121;
  up.touch = {engine::TouchPhase::Up, 2, {1e-40f, -3.4028235e38f}, engine::TouchSpace::Screen};
  ReplayInput key;
  key.step = 400;
  key.isKey = true;
  key.key = {engine::KeyPhase::Down, engine::Key::KeypadPlus};
  replay.inputs = {down, move, up, key};
  replay.checkpoints = {{60, 0x3f1c00000000000aull}, {120, 0xffffffffffffffffull}};

  replay.result = "Victory";
  replay.playerScore = 2;
  replay.enemyScore = 1;
  replay.steps = 5400;
  // The leading zero must be kept for the hash to have its 16 hex digits.
  replay.finalEventLogHash = 0x0123456789abcdefull;
  return replay;
}

}  // namespace kelvora_test
