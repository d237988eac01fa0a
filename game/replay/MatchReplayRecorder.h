#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Object.h"
#include "game/replay/MatchReplay.h"

namespace Kelvora::Replays {

class MatchEventLog;

// Writes a replay of every match: at its start the build, the content's hash, the match's seed,
// the player's record and the clock; during it every touch and key the world's input delivers,
// with its step; at its end (or when it is left) the opponent's recorded game, the result and the
// event log's hashes. It sits in the boot scene beside the match's event log (`log`, set by the
// builder), which says when a match starts and ends.
class MatchReplayRecorder : public engine::Component {
 public:
  // Keeps the finished replay (the folder of replays, in the game).
  std::function<void(const MatchReplay&)> writer;
  engine::Ref<MatchEventLog> log;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Note(ReplayInput input);
  void Begin();
  void Finish();
  void NoteOpponent();

  MatchReplay replay_;
  bool recording_ = false;
  engine::Connection started_;
  engine::Connection ended_;
  engine::Connection touches_;
  engine::Connection keys_;
};

}  // namespace Kelvora::Replays
