#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/render/BurstEffect.h"
#include "engine/render/Color.h"
#include "engine/render/Drawable.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Pixels.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldSprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SegmentSwitch.h"
#include "engine/ui/Text.h"
#include "game/ui/FloatingTextManager.h"

namespace Kelvora::Showcase {

using engine::Color;
using engine::Ref;
using engine::Vec2;
using engine::Vec3;

// ---------------------------------------------------------------------------------------------
// Components of the showcase.

// A filled rectangle with round corners behind world sprites, centred on its object. The
// interface is drawn over the world, so the panels that world demos sit on are world drawables.
class WorldPanel final : public engine::Drawable {
 public:
  Vec2 size;
  float radius = 0.0f;
  Color color;

  engine::DrawSpace drawSpace() const override { return engine::DrawSpace::World; }

  void Draw(engine::DrawContext& context) override;

 private:
  void Fill(engine::DrawContext& context, engine::PixelRect rect) const;

  engine::SpriteLookup corner_{"circle"};
};

// An interface rectangle with round corners: four quarters of the circle sprite and three
// rectangles that do not overlap, so translucent colours stay even.
class RoundedBox final : public engine::ui::Graphic {
 public:
  float radius = 0.0f;

  void DrawGraphic(engine::DrawContext& context) override;

 private:
  engine::SpriteLookup corner_{"circle"};
};

// Flies its object round a circle, nose first.
class Orbiter final : public engine::Component {
 public:
  Vec3 centre;
  float radius = 1.0f;
  float degreesPerSecond = 90.0f;
  float phase = 0.0f;

  void Place(float seconds);

  void Update() override;
};

// Makes a beam shimmer: the widths of its lines follow two waves out of step with each other.
class LaserFlicker final : public engine::Component {
 public:
  Ref<engine::LineRenderer> core;
  Ref<engine::LineRenderer> glow;
  float coreWidth = 0.1f;
  float glowWidth = 0.3f;
  float amount = 0.3f;
  float frequency = 8.0f;

  void Update() override;
};

// Sends its kinematic body back and forth along x between two limits.
class Shuttle final : public engine::Component {
 public:
  float minX = -1.0f;
  float maxX = 1.0f;
  float speed = 1.0f;

  void Start() override;

  void FixedUpdate() override;
};

// The trigger demo's sensor: every contact lights it up, fading back, bursts at the point of
// contact, plays a sound, pops up a floating text and counts.
class SensorGlow final : public engine::Component {
 public:
  Ref<engine::SpriteRenderer> sprite;
  Color restColor;
  Color litColor;
  float glowSeconds = 0.4f;
  float radius = 1.0f;  // world units: contacts are shown on the rim
  std::shared_ptr<const engine::Prefab<engine::BurstEffect>> burst;
  Ref<engine::AudioSource> hitSound;
  Ref<FloatingTextManager> floatingTexts;
  std::string floatingText;
  Color floatingColor;
  Vec3 floatingOffset;
  Ref<engine::ui::Text> counter;
  std::string counterPrefix;

  void ShowCount();

  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  void LightUp();

  int contacts_ = 0;
};

// Breathes its object's scale between two sizes, each half of the breath chained to the end of
// the other; a new speed takes effect from the next half.
class Pulse final : public engine::Component {
 public:
  float minScale = 0.8f;
  float maxScale = 1.2f;
  float halfPeriod = 0.5f;

  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }

  void Start() override;

 private:
  void Run(bool growing);

  float speed_ = 1.0f;
};

// Fills its bar and empties it again, over and over.
class FillSweep final : public engine::Component {
 public:
  float seconds = 1.0f;

  void Start() override { Run(1.0f); }

 private:
  void Run(float to);
};

// Follows the segment switch: the selected tab's panels get highlighted titles and the info
// line describes them; every demo stays on screen.
class ShowcaseTabs final : public engine::Component {
 public:
  struct Title {
    int tab;
    Ref<engine::ui::Text> text;
  };

  Ref<engine::ui::Text> info;
  std::vector<std::string> infos;
  std::vector<Ref<engine::ui::Text>> labels;
  std::vector<Title> titles;
  Color selectedLabel, deselectedLabel, highlight, muted;

  // Follows `segments` from now on, for as long as the tabs live.
  void Listen(engine::ui::SegmentSwitch& segments);

  void Show(int index);

 private:
  engine::Connection selection_;
};

}  // namespace Kelvora::Showcase
