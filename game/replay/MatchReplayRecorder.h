#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "game/replay/MatchReplay.h"

namespace Kelvora::Replays {

class MatchEventLog;

// Writes a replay of every match: at its start the build, the content's hash, the match's seed,
// the player's record and the clock; during it every touch and key the world's input delivers,
// with its step; at its end (or when it is left) the opponent's recorded game, the result and the
// event log's hashes. It sits in the boot scene beside the match's event log, which says when a
// match starts and ends.
class MatchReplayRecorder : public engine::Component {
 public:
  // Keeps the finished replay (the folder of replays, in the game).
  std::function<void(const MatchReplay&)> writer;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Hook();
  void Begin();
  void Finish();
  void NoteOpponent();

  MatchReplay replay_;
  bool recording_ = false;
  bool hooked_ = false;
  engine::Connection started_;
  engine::Connection ended_;
  engine::Connection touches_;
  engine::Connection keys_;
};

}  // namespace Kelvora::Replays
