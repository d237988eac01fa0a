#pragma once

#include <memory>

#include "engine/core/Prefab.h"
#include "engine/render/Color.h"
#include "game/match/AnnouncementView.h"
#include "game/ui/UiKit.h"

// How the default banner looks and moves.
struct AnnouncementStyle {
  float height = 380.0f;  // the band runs across the whole canvas width
  engine::Color band = Kelvora::Ui::kSpace.WithAlpha(0.78f);
  engine::Color edge = Kelvora::Ui::kTeal.WithAlpha(0.85f);  // thin lines along the band's edges
  bool withHeader = true;                                    // without one, the message has the whole band
  float headerSize = 132.0f;
  float messageSize = 68.0f;
  float slide = 90.0f;        // canvas units the banner rises while it fades in
  float showDuration = 0.3f;  // seconds
  float hideDuration = 0.3f;  // seconds
};

// The default banner: a dark translucent band across the middle of the screen with a big bold
// header and the message under it. It slides up and fades in, and fades out when it hides.
std::shared_ptr<const engine::Prefab<AnnouncementView>> MakeAnnouncementTemplate(
    AnnouncementStyle style = {});
