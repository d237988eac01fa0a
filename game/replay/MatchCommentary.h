#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Object.h"
#include "game/core/EventSubscription.h"
#include "game/core/SharedTypes.h"

class GameplayManager;

namespace Kelvora::Replays {

class MatchEventLog;

// Says in lines of text how each match goes: who the opponent is and which recorded game it
// replays, what the enemy built before each battle and released in it, each round's result (how
// the battle ended and the hull each side lost) and the match's end with its event log hash and
// its length in game seconds. A match played again from its replay gives the same lines. It sits
// in the boot scene beside the match's event log (`log`, set by the builder).
class MatchCommentary : public engine::Component {
 public:
  // The one in the loaded scenes, or null.
  static MatchCommentary* Instance();

  // Where the lines go; stdout when empty.
  std::function<void(const std::string&)> output;
  // The number the next match is reported under; each match's end counts it on.
  int matchNumber = 1;
  engine::Ref<MatchEventLog> log;

  // Says `line` where the lines go.
  void Say(const std::string& line);

  void Awake() override;
  void OnDestroy() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnPhase(const std::any& arg);
  void OnRoundEnded(const std::any& arg);
  void ReportRounds(const GameplayManager& match);

  int scoredPlayer_ = 0;
  int scoredEnemy_ = 0;
  double matchStartedAt_ = 0.0;
  double buildStartedAt_ = 0.0;
  engine::Connection started_;
  engine::Connection ended_;
  std::vector<EventSubscription> subscriptions_;
};

}  // namespace Kelvora::Replays
