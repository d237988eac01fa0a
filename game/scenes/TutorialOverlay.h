#pragma once

#include "engine/core/Scene.h"
#include "game/content/TutorialContent.h"

namespace Kelvora {

namespace Shell {
class UIFTUEController;
}

// The object names the overlay's buttons are found by.
inline constexpr const char* kTutorialCloseButton = "Tutorial Close Button";
inline constexpr const char* kTutorialNextButton = "Tutorial Next Button";
inline constexpr const char* kTutorialPreviousButton = "Tutorial Previous Button";
inline constexpr const char* kHelpButton = "Help Button";

// Builds the tutorial overlay with one screen for each of `content`'s, drawn above every other
// canvas (the loading screen included), closed.
Shell::UIFTUEController& BuildTutorialOverlay(engine::Scene& scene, const Content::TutorialContent& content);

}  // namespace Kelvora
