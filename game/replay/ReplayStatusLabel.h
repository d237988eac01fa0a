#pragma once

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Text;
}

namespace Kelvora::Replays {

class MatchReplayPlayer;

// The line over a replay watched in a window: where the replay stands, its speed or that it is
// paused, and the keys that change them. It is written again in the pictures of a paused world,
// which runs no frame.
class ReplayStatusLabel : public engine::Component {
 public:
  engine::Ref<MatchReplayPlayer> player;
  engine::Ref<engine::ui::Text> text;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  engine::Connection redrawing_;
};

}  // namespace Kelvora::Replays
