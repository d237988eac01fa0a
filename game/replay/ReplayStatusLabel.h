#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Text;
}

namespace Kelvora::Replays {

class MatchReplayPlayer;

// The line over a replay watched in a window: where the replay stands, its speed or that it is
// paused, and the keys that change them.
class ReplayStatusLabel : public engine::Component {
 public:
  engine::Ref<MatchReplayPlayer> player;
  engine::Ref<engine::ui::Text> text;

  void LateUpdate() override;
};

}  // namespace Kelvora::Replays
