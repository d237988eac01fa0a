#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/Keyboard.h"
#include "engine/input/Touch.h"

namespace Kelvora::Replays {

// One input event of a match, as the world's touch or keyboard input delivered it: at the start
// of step `step`, counted from the match's start (the step in which the game scene was asked for).
struct ReplayInput {
  int step = 0;
  bool isKey = false;
  // The event as it was queued (its own space: window pixels or canvas units); when !isKey.
  engine::TouchEvent touch;
  // When isKey.
  engine::KeyEvent key;
};

// The match's event log hash after the step `step`.
struct ReplayCheckpoint {
  int step = 0;
  std::uint64_t eventLogHash = 0;
};

// The world's clock as it stood at the match's start; a replay puts it back before it starts the
// match, so that everything measured on it comes out to the same bits.
struct ReplayClock {
  int frame = 0;
  double time = 0.0;
  double unscaledTime = 0.0;
  double wallClock = 0.0;
};

// Everything needed to play one match again exactly, and what came of it.
struct MatchReplay {
  static constexpr int kFormatVersion = 1;

  // The game's version that played it, and the hash of the content it read (16 hex digits).
  std::string build;
  std::string contentHash;
  // When the match started, UTC, as "2026-12-25T15:04:34Z".
  std::string recordedAt;
  // The shared random source is seeded with this at the match's start.
  std::uint64_t seed = 0;
  // The number the match's lines are printed under.
  int matchNumber = 1;

  // The opponent: the matchmaker's name, tier and level modifier, and the recorded game the
  // playback replayed (empty: none, the scripted waves fought).
  std::string opponentName;
  int opponentTier = 0;
  int opponentLevelModifier = 0;
  std::string opponentRecord;
  // The recorded game was named for the run (--opponent) rather than drawn for the tier.
  bool opponentNamed = false;
  // The recorded game was one of the player's own (a challenge), carried here as its file's text
  // because the replay may be played where that file is not.
  bool opponentFromOwnRecords = false;
  std::string opponentRecordText;

  // The player's record as it stood at the start, as the save writes it (JSON text): the deck,
  // the meta levels, the talents, the XP level and the opponent's tier and modifier are all in it.
  std::string playerRecord;

  ReplayClock clock;
  // The output size in pixels the touches were made on.
  int screenWidth = 0;
  int screenHeight = 0;

  std::vector<ReplayInput> inputs;
  std::vector<ReplayCheckpoint> checkpoints;

  // How it ended: "Victory", "Defeat", or "Left" for a match left before its end.
  std::string result;
  int playerScore = 0;
  int enemyScore = 0;
  // The match's length in steps, and the event log hash at its end.
  int steps = 0;
  std::uint64_t finalEventLogHash = 0;
};

}  // namespace Kelvora::Replays
