#pragma once

#include <filesystem>

#include "engine/core/Math.h"

namespace Kelvora::Content {

// The longest matching wait, in seconds (3 shipped).
inline constexpr float kMaxMatchingSeconds = 60.0f;

// The main menu's tuning values (content/menu.json).
struct MenuContent {
  // Range of the battle panel's matching wait, seconds of game time (min, max).
  engine::Vec2 BotMatchingTime{1.5f, 3.0f};
  // How long the chosen opponent is shown at the end of the wait, in seconds.
  float OpponentRevealSeconds = 0.6f;
};

// Reads content/menu.json. Faults (a missing, mistyped or unknown field; a matching time below 0,
// above kMaxMatchingSeconds or with its min above its max; a reveal below 0 or above the
// shortest wait) throw engine::ContentError naming the file and the field.
MenuContent LoadMenuContent(const std::filesystem::path& file);

}  // namespace Kelvora::Content
