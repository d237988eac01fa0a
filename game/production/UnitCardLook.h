#pragma once

#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace Kelvora::Drovane {

// The look of the card row in battle, canvas units.
struct UnitCardLook {
  // The row across the hand's place, cards centred in it.
  float rowTop = 1560.0f;
  float rowHeight = 200.0f;
  float spacing = 20.0f;
  engine::Vec2 cardSize{200.0f, 200.0f};
  float iconSize = 84.0f;
  float nameSize = 28.0f;
  float countSize = 44.0f;
  float barHeight = 10.0f;
  float barSpacing = 4.0f;
  engine::Color face = engine::Color::FromHex(0x0E1830);
  engine::Color edge = engine::Color::FromHex(0x2EC4B6);
  engine::Color name = engine::Color::FromHex(0xE4EEF8);
  engine::Color count = engine::Color::FromHex(0xFFB347);
  engine::Color bar = engine::Color::FromHex(0x2EC4B6);
  engine::Color barTrack = engine::Color::FromHex(0x15223D);
  // The icon that flies from a module to its card.
  float indicatorSize = 64.0f;
};

}  // namespace Kelvora::Drovane
