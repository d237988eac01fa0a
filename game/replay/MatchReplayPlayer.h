#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Object.h"
#include "game/replay/MatchReplay.h"

namespace Kelvora::Replays {

class MatchEventLog;

// Plays one match again from its replay, with nothing but the recorded input: once the boot is
// over (`ready`), it puts the clock back to where it stood at the match's start, starts the
// match as the menu does with the recorded seed, and hands the world's input every recorded touch
// and key at its step. On the way it holds the match's event log against the recorded hashes:
// the first that differs ends the replay as diverged at that step; a match that ends as recorded,
// with the recorded final hash, is verified. With `quitWhenDone` it then asks the world to quit.
class MatchReplayPlayer : public engine::Component {
 public:
  enum class State { Waiting, Playing, Verified, Diverged };

  MatchReplay replay;
  // The match's event log, set by the builder.
  engine::Ref<MatchEventLog> log;
  // True once the menu is up after the boot, so the match may start.
  std::function<bool()> ready;
  bool quitWhenDone = true;
  // Where its lines go ("replay diverged at step N", the verdict); stderr when empty.
  std::function<void(const std::string&)> output;

  // The one in the loaded scenes, or null.
  static MatchReplayPlayer* Instance();

  State state() const { return state_; }
  // The step at which the replay went another way than recorded; meaningful once Diverged.
  int divergedAt() const { return divergedAt_; }
  // One line on where the replay stands, for the window's label.
  std::string Status() const;

  void Awake() override;
  void OnDestroy() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void StartMatch();
  void Check();
  void Diverge(int step, const std::string& why);
  void Verify();
  void Say(const std::string& line);

  State state_ = State::Waiting;
  int divergedAt_ = -1;
  std::size_t checked_ = 0;
  engine::Connection ended_;
};

}  // namespace Kelvora::Replays
