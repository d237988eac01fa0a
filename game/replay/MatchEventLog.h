#pragma once

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/core/EventSubscription.h"
#include "game/replay/MatchReplay.h"

namespace Kelvora::Drovane::Gameplay {
class PlayerUnitSpawner;
}

namespace Kelvora::Replays {

// What happened in the current (or last) match, one event a line with the step it came in
// (counted from the match's start), and the hash of those lines: two runs of a match went the
// same way exactly when their hashes agree. It lives in the boot scene, so it hears the menu ask
// for the game scene (the match's start) and the whole match after it.
//
// The match's random draws start at its start from a seed of their own (drawn from the shared
// source, or given to it by a replay), so that a replay of the match draws the same.
//
// Logged: the phases (with the player's placed shapes at each battle's start), the opponent the
// playback replays, the formations the player's production releases, the rounds' ends, currency
// changes, scene requests and the game's end. Every `kCheckpointSteps` steps, and at the end, the
// hash so far is noted.
class MatchEventLog : public engine::Component {
 public:
  static constexpr int kCheckpointSteps = 120;

  // The one in the loaded scenes, or null.
  static MatchEventLog* Instance();

  // FNV-1a over `text`.
  static std::uint64_t Hash(const std::string& text);

  // The seed the next match's draws start from; without it one is drawn from the shared source.
  std::optional<std::uint64_t> nextMatchSeed;

  bool inMatch() const { return inMatch_; }
  // The seed the current (or last) match's draws started from.
  std::uint64_t matchSeed() const { return matchSeed_; }
  // Steps since the match's start.
  int step() const;

  const std::string& text() const { return text_; }
  std::uint64_t hash() const { return hash_; }
  const std::vector<ReplayCheckpoint>& checkpoints() const { return checkpoints_; }

  // The end of the match: "Victory", "Defeat" or "Left", its length in steps and its hash.
  struct Ending {
    std::string result;
    int steps = 0;
    std::uint64_t hash = 0;
  };
  const std::optional<Ending>& ending() const { return ending_; }
  // Raised once when the match ends or is left, after the last line.
  engine::Signal<const Ending&> OnMatchEnded;
  // Raised when a match starts, once its log is open.
  engine::Signal<> OnMatchStarted;

  void Awake() override;
  void OnDestroy() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void Record(const char* event, const std::string& detail);
  void End(std::string result);
  void OnGameStarted(const std::any& arg);
  void OnPhase(const std::any& arg);
  void OnRoundEnded(const std::any& arg);
  void OnGameOver(const std::any& arg);
  void OnCurrency(const std::any& arg);
  void OnSceneRequest(const std::any& arg);
  void OnQuit(const std::any& arg);
  // Follows the releases of the match's unit production.
  void WatchProduction();

  bool started_ = false;
  bool inMatch_ = false;
  int startFrame_ = 0;
  std::uint64_t matchSeed_ = 0;
  std::string text_;
  std::uint64_t hash_ = 0;
  std::vector<ReplayCheckpoint> checkpoints_;
  std::optional<Ending> ending_;
  engine::Ref<Drovane::Gameplay::PlayerUnitSpawner> watchedProducer_;
  engine::Connection releases_;
  std::vector<EventSubscription> subscriptions_;
};

}  // namespace Kelvora::Replays
