/*
 * Composes the line of text shown over a replay from the player's status and the world's pace.
 * Besides LateUpdate itself, the connection held from OnEnable to OnDisable calls it on each
 * redrawing signal.
 */
#include "game/replay/ReplayStatusLabel.h"

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/replay/MatchReplayPlayer.h"

namespace Kelvora::Replays {

void ReplayStatusLabel::OnEnable() {
  redrawing_ = world().redrawing().Connect([this] { LateUpdate(); });
}

void ReplayStatusLabel::OnDisable() {
  redrawing_.Reset();
}

void ReplayStatusLabel::LateUpdate() {
  engine::ui::Text* line = text.get();
  const MatchReplayPlayer* replay = player.get();
  if (line == nullptr || replay == nullptr) return;
  const engine::World& world = this->world();
  // Verified or Diverged shows the status alone; otherwise a playback rate of 2 puts "2x" between
  // the status and the keys.
  if (replay->state() == MatchReplayPlayer::State::Verified ||
      replay->state() == MatchReplayPlayer::State::Diverged) {
    line->text = replay->Status();
    return;
  }
  const std::string pace = world.playbackPaused() ? "PAUSED" : fmt::format("{}x", world.playbackRate());
  line->text = fmt::format("{} {} - SPACE: PAUSE, 1 2 4: SPEED", replay->Status(), pace);
}

}  // namespace Kelvora::Replays
