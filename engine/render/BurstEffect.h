#pragma once

#include <string>

#include "engine/render/Color.h"
#include "engine/render/Drawable.h"
#include "engine/render/WorldSprite.h"

namespace engine {

// A short flash for hits and explosions: a ring that grows and sparks that fly out, all fading
// over `duration` seconds of scaled time. It plays each time it is enabled, so a copy handed out
// again by a pool plays from the start; it stays finished (drawing nothing) until then.
// Distances are world units times the object's x scale.
class BurstEffect : public Drawable {
 public:
  float duration = 0.35f;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};

  // The ring grows from the start to the end radius; off when `ring` is false.
  bool ring = true;
  float ringStartRadius = 0.1f;
  float ringEndRadius = 0.7f;

  // Sparks, evenly spaced around the object's rotation, travel `sparkDistance` and shrink from
  // `sparkSize`. The pattern turns a little with every play so repeated hits do not look stamped.
  int sparkCount = 6;
  float sparkDistance = 0.8f;
  float sparkSize = 0.3f;

  const std::string& ringSprite() const { return ringSprite_.name(); }
  void SetRingSprite(std::string name) { ringSprite_.SetName(std::move(name)); }
  const std::string& sparkSprite() const { return sparkSprite_.name(); }
  void SetSparkSprite(std::string name) { sparkSprite_.SetName(std::move(name)); }

  // Starts again from the beginning.
  void Play();
  bool isPlaying() const { return started_ && elapsed() < duration; }
  // True once a play has run its full duration.
  bool finished() const { return started_ && elapsed() >= duration; }
  // Scaled seconds into the current play. Read from the clock, so a burst needs no update of
  // its own: hits leave hundreds of them at once.
  float elapsed() const;

  void OnEnable() override;
  DrawSpace drawSpace() const override { return DrawSpace::World; }
  void Draw(DrawContext& context) override;

 private:
  SpriteLookup ringSprite_{"ring"};
  SpriteLookup sparkSprite_{"spark"};
  bool started_ = false;
  double startedAt_ = 0.0;  // scaled time
  float patternTurn_ = 0.0f;
};

}  // namespace engine
