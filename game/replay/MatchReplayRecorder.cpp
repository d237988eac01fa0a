/*
 * Collects what is needed to play a match again and hands it to `writer` when the match ends. The
 * log's start signal runs Begin, which takes the state the match starts from, such as seed, player
 * record and clock. Delivered touches and keys then pass through Note, and the log's end signal
 * runs Finish, which adds the opponent, the scores and the log's results. The recording_ flag ties
 * these together: input outside a match is dropped.
 */
#include "game/replay/MatchReplayRecorder.h"

#include <chrono>
#include <ctime>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/storage/ContentFiles.h"
#include "game/content/PlayRecordContent.h"
#include "game/core/BuildVersion.h"
#include "game/core/OpponentChoice.h"
#include "game/match/GameplayManager.h"
#include "game/opponent/EnemyAI.h"
#include "game/replay/ContentHash.h"
#include "game/replay/MatchCommentary.h"
#include "game/replay/MatchEventLog.h"
#include "game/save/BlobJson.h"
#include "game/save/GameDataManager.h"

namespace Kelvora::Replays {
namespace {

std::string UtcNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 print as 2026-12.
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                     utc.tm_hour, utc.tm_min, utc.tm_sec);
}

}  // namespace

void MatchReplayRecorder::OnEnable() {
  MatchEventLog* events = log.get();
  // The log has to be set before this runs; without it nothing is connected, input included.
  if (events == nullptr) return;
  started_ = events->OnMatchStarted.Connect([this] { Begin(); });
  ended_ = events->OnMatchEnded.Connect([this](const MatchEventLog::Ending&) { Finish(); });
  if (auto* touch = world().GetSubsystem<engine::Touch>()) {
    touches_ = touch->delivered().Connect([this](const engine::TouchEvent& event) {
      ReplayInput input;
      input.touch = event;
      Note(input);
    });
  }
  if (auto* keyboard = world().GetSubsystem<engine::Keyboard>()) {
    keys_ = keyboard->delivered().Connect([this](const engine::KeyEvent& event) {
      ReplayInput input;
      input.isKey = true;
      input.key = event;
      Note(input);
    });
  }
}

void MatchReplayRecorder::OnDisable() {
  started_.Reset();
  ended_.Reset();
  touches_.Reset();
  keys_.Reset();
  // A match cut off here is not written, even if the component is enabled again before its end;
  // recording resumes with the next match's start.
  recording_ = false;
}

void MatchReplayRecorder::Note(ReplayInput input) {
  if (!recording_ || !log) return;
  // Stamped with the log's own step count, the same base from which the replay player works out
  // the frame to queue the input for.
  input.step = log->step();
  replay_.inputs.push_back(input);
}

void MatchReplayRecorder::Begin() {
  replay_ = MatchReplay{};
  recording_ = true;
  replay_.build = Shell::BuildVersion();
  replay_.contentHash = ContentHash(engine::ContentRoot());
  replay_.recordedAt = UtcNow();
  replay_.seed = log->matchSeed();
  if (const MatchCommentary* commentary = MatchCommentary::Instance())
    replay_.matchNumber = commentary->matchNumber;

  Pelliq::GameDataManager& data = Pelliq::GameDataManager::GetInstance();
  // With the balances of this moment, which live outside the record until a save.
  data.CopyIntoRecord();
  const SaveSystem::UserDataBlob& record = data.PlayerData();
  replay_.playerRecord = SaveSystem::ToJson(record);
  replay_.opponentName = record.CurrentBotName;
  replay_.opponentTier = static_cast<int>(record.CurrentBotTier);
  replay_.opponentLevelModifier = record.CurrentBotLevelMod;
  replay_.opponentFromOwnRecords = OpponentChoice::Current().OwnRecords;
  replay_.opponentNamed = !OpponentChoice::Current().RecordName.empty();

  // Begin runs inside the scene request, in the frame the log has just taken as its start, so
  // clock.frame is the frame of step 0.
  const engine::Time& time = world().time();
  replay_.clock = {time.frameCount(), time.timePrecise(), time.unscaledTimePrecise(),
                   time.realtimeSinceStartup()};
  if (auto* renderer = world().GetSubsystem<engine::Renderer>()) {
    const engine::PixelSize size = renderer->backend().outputSize();
    replay_.screenWidth = size.width;
    replay_.screenHeight = size.height;
  }
}

// Called at the match's end, since at Begin the game scene has only been asked for. Without a
// recorded opponent, opponentRecord stays empty, which stands for the scripted waves.
void MatchReplayRecorder::NoteOpponent() {
  const auto* opponent = Drovane::Gameplay::EnemyAI::Instance();
  if (opponent == nullptr || opponent->Record() == nullptr) return;
  replay_.opponentRecord = opponent->EnemyName();
  if (replay_.opponentFromOwnRecords)
    replay_.opponentRecordText = Content::WritePlayRecord(*opponent->Record());
}

void MatchReplayRecorder::Finish() {
  if (!recording_) return;
  recording_ = false;
  NoteOpponent();
  if (const GameplayManager* match = GameplayManager::Instance()) {
    replay_.playerScore = match->PlayerScore();
    replay_.enemyScore = match->EnemyScore();
  }
  replay_.checkpoints = log->checkpoints();
  // The log fills its ending before it raises the signal that leads here, so the optional holds a
  // value. Calling Finish from elsewhere would need a test first.
  replay_.result = log->ending()->result;
  replay_.steps = log->ending()->steps;
  replay_.finalEventLogHash = log->ending()->hash;
  if (writer) writer(replay_);
}

}  // namespace Kelvora::Replays
