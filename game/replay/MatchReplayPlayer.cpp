/*
 * Drives a recorded match through the running game and compares its event log with the recorded
 * one as it goes. Update waits until the log is there and the boot is over, then StartMatch
 * prepares clock, input and seed and raises the two events that start a match. From then on
 * LateUpdate and the log's ending signal both call Check, and whichever settles the verdict first
 * moves the state out of Playing, which stops further checks.
 */
#include "game/replay/MatchReplayPlayer.h"

#include <algorithm>
#include <cstdio>

#include <fmt/format.h>

#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Touch.h"
#include "game/core/EventController.h"
#include "game/core/SharedTypes.h"
#include "game/replay/MatchEventLog.h"

namespace Kelvora::Replays {
namespace {

using Slot = engine::SingletonSlot<MatchReplayPlayer>;

}  // namespace

MatchReplayPlayer* MatchReplayPlayer::Instance() {
  return Slot::Get();
}

void MatchReplayPlayer::Awake() {
  Slot::Claim(*this);
}

void MatchReplayPlayer::OnDestroy() {
  Slot::Release(*this);
}

std::string MatchReplayPlayer::Status() const {
  switch (state_) {
    case State::Waiting:
      return "REPLAY: STARTING";
    case State::Playing:
      return "REPLAY";
    case State::Verified:
      return "REPLAY OVER: IT PLAYED AS RECORDED";
    case State::Diverged:
      return fmt::format("REPLAY DIVERGED AT STEP {}", divergedAt_);
  }
  return {};
}

void MatchReplayPlayer::OnDisable() {
  ended_.Reset();
}

void MatchReplayPlayer::Update() {
  if (state_ != State::Waiting) return;
  if (!log || (ready && !ready())) return;
  StartMatch();
}

void MatchReplayPlayer::StartMatch() {
  MatchEventLog& events = *log;
  engine::World& world = this->world();
  world.time().Restore(replay.clock.frame, replay.clock.time, replay.clock.unscaledTime,
                       replay.clock.wallClock);
  engine::Touch* touch = world.GetSubsystem<engine::Touch>();
  engine::Keyboard* keyboard = world.GetSubsystem<engine::Keyboard>();
  for (const ReplayInput& input : replay.inputs) {
    // Steps count from the match's start, while input is queued by absolute frame: with
    // clock.frame 900, an input of step 30 goes to frame 930. The clock is restored before the
    // scene request below, because the log takes its start frame from it there.
    const int frame = replay.clock.frame + input.step;
    if (input.isKey) {
      if (keyboard != nullptr) keyboard->Queue(input.key, frame);
    } else if (touch != nullptr) {
      touch->Queue(input.touch, frame);
    }
  }
  ended_ = events.OnMatchEnded.Connect([this](const MatchEventLog::Ending& ending) {
    if (state_ != State::Playing) return;
    // Checkpoints not yet compared come first, so a difference is reported at the earliest
    // checkpoint that shows it rather than at the match's end.
    Check();
    if (state_ != State::Playing) return;
    if (ending.result != replay.result || ending.steps != replay.steps) {
      Diverge(std::min(ending.steps, replay.steps),
              fmt::format("the match ended in a {} at step {}, recorded: a {} at step {}", ending.result,
                          ending.steps, replay.result, replay.steps));
    } else if (ending.hash != replay.finalEventLogHash) {
      Diverge(ending.steps, "the event log's final hash differs");
    } else {
      Verify();
    }
  });
  // State and seed are set before the events go out: the ending handler ignores anything outside
  // Playing, and the game-started event consumes the seed before the scene request opens the log.
  state_ = State::Playing;
  events.nextMatchSeed = replay.seed;
  EventController::TriggerEvent(EventID::EVENT_GAME_STARTED, std::any());
  EventController::TriggerEvent(EventID::EVENT_LOAD_SCENE_REQUEST, std::any(ESceneIndex::EGameScene));
}

void MatchReplayPlayer::LateUpdate() {
  if (state_ != State::Playing) return;
  Check();
  if (state_ != State::Playing) return;
  const MatchEventLog* events = log.get();
  if (events == nullptr || !events->inMatch()) return;
  // A match left by closing the game ends where its input does.
  if (replay.result == "Left" && events->step() >= replay.steps) {
    // The replay holds touches and keys but no quit, so a match that was closed would run on here.
    // Its hash is compared as soon as the recorded length is reached.
    if (events->hash() == replay.finalEventLogHash) {
      Verify();
    } else {
      Diverge(events->step(), "the event log's final hash differs");
    }
  } else if (events->step() > replay.steps) {
    // Taken from the step after the recorded end, so an ending that arrives late in the last step
    // still counts.
    Diverge(replay.steps, fmt::format("the match went on past its recorded end ({})", replay.result));
  }
}

void MatchReplayPlayer::Check() {
  if (!log) return;
  const std::vector<ReplayCheckpoint>& seen = log->checkpoints();
  // checked_ carries over between calls, so a matching checkpoint is compared once. Where the
  // recording has no more checkpoints, the rest is left to the tests at the match's end.
  for (; checked_ < seen.size(); ++checked_) {
    const ReplayCheckpoint& now = seen[checked_];
    if (checked_ >= replay.checkpoints.size()) return;
    const ReplayCheckpoint& then = replay.checkpoints[checked_];
    if (now.step != then.step || now.eventLogHash != then.eventLogHash) {
      Diverge(std::min(now.step, then.step), "the event log's hash differs");
      return;
    }
  }
}

void MatchReplayPlayer::Diverge(int step, const std::string& why) {
  state_ = State::Diverged;
  divergedAt_ = step;
  Say(fmt::format("replay diverged at step {} ({})", step, why));
  if (quitWhenDone) world().RequestQuit();
}

void MatchReplayPlayer::Verify() {
  state_ = State::Verified;
  Say(fmt::format("replay verified: {} steps, event log {:016x} as recorded", replay.steps,
                  replay.finalEventLogHash));
  if (quitWhenDone) world().RequestQuit();
}

void MatchReplayPlayer::Say(const std::string& line) {
  if (output) {
    output(line);
    return;
  }
  std::fputs(line.c_str(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace Kelvora::Replays
