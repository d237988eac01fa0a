#pragma once

#include <span>

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRaycaster.h"

namespace engine {
class GameObject;
}

// The title artwork: a ship-grid emblem over the KELVORA wordmark in a block face, on deep space
// with a nebula glow and a fixed starfield. The loading screen shows it whole; the menu reuses
// it smaller.
namespace Kelvora::Shell {

// Where the artwork sits: scaled about the canvas centre, then moved by `offset` (canvas units).
struct TitlePlacement {
  float scale = 1.0f;
  engine::Vec2 offset{};

  engine::CanvasRect Apply(const engine::CanvasRect& rect) const;
};

// The backdrop, stretched over `parent`: the space colour (which takes the fingers that reach
// it), the nebula and the stars. Stars keep out of `clearings` (canvas rectangles).
engine::GameObject& BuildBackdrop(engine::GameObject& parent, std::span<const engine::CanvasRect> clearings);

// The emblem and the wordmark in an element stretched over `parent` and pivoted on its centre.
engine::ui::RectTransform& BuildTitleArt(engine::GameObject& parent, const TitlePlacement& placement = {});

// Canvas rectangles the artwork covers at a placement, for keeping other things out of them.
engine::CanvasRect EmblemBounds(const TitlePlacement& placement = {});
engine::CanvasRect WordmarkBounds(const TitlePlacement& placement = {});

}  // namespace Kelvora::Shell
