/*
 * Builds the showcase scene in code from the content file, placing sprites, beams and physics
 * objects in the world and texts and controls on a canvas above it. BuildShowcaseScene loads the
 * content, makes the shared services that contacts will need, and runs a ShowcaseBuilder once. The
 * builder makes the camera and the canvas first, and then each section adds its own objects.
 * WorldSpace converts the file's canvas units to world units, so a sprite in the world and its
 * caption on the canvas line up. Panel titles are collected along the way and handed to the tabs
 * at the end, when all of them exist.
 */
#include "tools/showcase/ShowcaseScene.h"

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/FeedbackSteps.h"
#include "engine/feedback/PlayClipStep.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/BurstEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasMapping.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FillBar.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SegmentSwitch.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/shell/BGMPlayer.h"
#include "game/shell/FPSSetter.h"
#include "game/shell/FeedbackStarter.h"
#include "game/shell/ImageSequencer.h"
#include "game/ui/FloatingTextManager.h"
#include "game/ui/FloatingTextTemplate.h"
#include "game/ui/UiKit.h"
#include "tools/showcase/ShowcaseComponents.h"
#include "tools/showcase/ShowcaseContent.h"

namespace Kelvora::Showcase {
namespace {

using engine::CanvasRect;
using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Vec2;
using engine::Vec3;
using engine::ui::HorizontalAlignment;
using engine::ui::RectTransform;
using engine::ui::VerticalAlignment;

// Drawing order of the world, back to front; the interface is drawn over all of it.
constexpr int kPanelOrder = -100;
// The orbit ring, the target ring and the projectile's track: above the panels, but below
// everything that moves over them.
constexpr int kGuideOrder = -50;
// Below the sprites, so a trail comes out from under the object that leaves it.
constexpr int kTrailOrder = -10;
constexpr int kSpriteOrder = 0;
// Glow and core lie between plain sprites and glyphs: the narrow core shows on top of its glow,
// and the emitter and target cover the beam's ends where they overlap.
constexpr int kBeamGlowOrder = 4;
constexpr int kBeamCoreOrder = 5;
// Also used for the drones and the projectile, not only for glyphs.
constexpr int kGlyphOrder = 10;
// Above the projectile that carries the tag, but below the bursts.
constexpr int kWorldTagOrder = 15;
constexpr int kBurstOrder = 20;
// Canvas orders are compared with other canvases, so 0 here does not tie with the world's sprite
// order.
constexpr int kInterfaceOrder = 0;
// Floating texts have a canvas of their own, which this puts above the main interface.
constexpr int kFloatingTextOrder = 10;

constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// ---------------------------------------------------------------------------------------------
// Building.

// Canvas units <-> world units through a camera at the origin whose view spans the canvas.
struct WorldSpace {
  // Canvas units in one world unit. The builder replaces this default with a value worked out from
  // the camera size.
  float canvasPerWorld = 100.0f;

  // The canvas starts at the top left with y down, the world at the centre with y up, hence the
  // reversed subtraction for y. On a 1080 x 1920 canvas at 100 units per world unit, (540, 960)
  // becomes (0, 0) and (640, 860) becomes (1, 1).
  Vec3 Point(Vec2 canvas) const {
    return {(canvas.x - engine::kCanvasWidth / 2.0f) / canvasPerWorld,
            (engine::kCanvasHeight / 2.0f - canvas.y) / canvasPerWorld, 0.0f};
  }
  // Scales only: no origin and no flip. A vertical offset converted with this must be negated by
  // the caller.
  float Length(float canvas) const { return canvas / canvasPerWorld; }
};

// For example, centre (100, 100) with width 40 and height 20 gives a rectangle starting at (80,
// 90).
CanvasRect Centred(Vec2 centre, float width, float height) {
  return {centre.x - width / 2.0f, centre.y - height / 2.0f, width, height};
}

// An element at a fixed rectangle of its parent's (given from the parent's top left corner),
// pivoted on its centre so scale effects grow it in place.
RectTransform& AddElement(GameObject& parent, std::string name, CanvasRect rect) {
  GameObject& object = parent.CreateChild(std::move(name));
  auto& element = object.AddComponent<RectTransform>();
  // Both anchors sit on the parent's top left corner, so the position below is that of the
  // element's centre: a rectangle of 100 x 40 at (10, 20) is placed at (60, 40).
  element.SetAnchor({0.0f, 0.0f});
  element.anchoredPosition = {rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f};
  element.sizeDelta = {rect.width, rect.height};
  return element;
}

// An element stretched over its parent, `left`, `top`, `right` and `bottom` units in.
RectTransform& AddInset(GameObject& parent, std::string name, float left, float top, float right,
                        float bottom) {
  GameObject& object = parent.CreateChild(std::move(name));
  auto& element = object.AddComponent<RectTransform>();
  element.anchorMin = {0.0f, 0.0f};
  element.anchorMax = {1.0f, 1.0f};
  // The anchors span the whole parent, so sizeDelta is the difference from the parent's size and
  // is negative for an inset.
  element.sizeDelta = {-(left + right), -(top + bottom)};
  // Unequal insets move the centre: with left 80 and right 20 the element is 100 narrower than its
  // parent and shifted by 30, so it runs from 80 to 20 short of the right edge.
  element.anchoredPosition = {(left - right) / 2.0f, (top - bottom) / 2.0f};
  return element;
}

engine::ui::Text& AddText(GameObject& object, std::string text, float size, Color color,
                          HorizontalAlignment horizontal = HorizontalAlignment::Left, bool bold = false) {
  auto& label = object.AddComponent<engine::ui::Text>();
  label.text = std::move(text);
  label.fontSize = size;
  label.bold = bold;
  label.SetColor(color);
  label.horizontalAlignment = horizontal;
  // Centring vertically lets texts of different font sizes share a rectangle and still line up, as
  // a panel's title and hint do.
  label.verticalAlignment = VerticalAlignment::Middle;
  label.wordWrap = false;
  // Texts lie on top of buttons, so they must let the pointer through to the box beneath.
  label.raycastTarget = false;
  return label;
}

// Pointer hits are left at the component's default. A box that must not catch them, such as the
// slider's fill, is switched off by its caller.
RoundedBox& AddBox(GameObject& object, Color color, float radius) {
  auto& box = object.AddComponent<RoundedBox>();
  box.SetColor(color);
  box.radius = radius;
  return box;
}

// `size` is in world units already, unlike in PlaceSprite, which takes canvas units and converts
// them. The sprite is made square.
engine::SpriteRenderer& AddSprite(GameObject& object, const std::string& sprite, Color color, float size,
                                  int order) {
  auto& renderer = object.AddComponent<engine::SpriteRenderer>(sprite, color, order);
  renderer.SetSize({size, size});
  return renderer;
}

// The style's lengths are in canvas units and are converted here; its time is not a length and
// goes in unchanged.
engine::TrailRenderer& AddTrail(GameObject& object, const TrailStyle& style, Color color,
                                const WorldSpace& space) {
  auto& trail = object.AddComponent<engine::TrailRenderer>();
  trail.time = style.time;
  trail.minVertexDistance = space.Length(style.minVertexDistance);
  trail.startWidth = space.Length(style.startWidth);
  // Width and alpha both run down to 0 while the colour stays the same, so the tail thins and
  // fades out with no visible end.
  trail.endWidth = 0.0f;
  trail.startColor = color.WithAlpha(style.startAlpha);
  trail.endColor = color.WithAlpha(0.0f);
  trail.sortingOrder = kTrailOrder;
  return trail;
}

// Gives null when there is no audio system, and callers store that as it is. With audio present,
// the loader has already checked the name against this same library.
std::shared_ptr<const engine::AudioClip> FindClip(engine::AudioSystem* audio, const std::string& name) {
  return audio != nullptr ? audio->clips().Find(name) : nullptr;
}

// Meant for one Build call per scene: a second one would create every object again and add to the
// titles already collected. It only refers to the scene and the content, so both must outlive it.
class ShowcaseBuilder {
 public:
  // The camera shows twice its orthographic size from top to bottom, and that height has to span
  // the canvas: a size of 9.6 with a canvas height of 1920 gives 1920 / 19.2 = 100 units per world
  // unit. The loader guarantees that the divisor is above 0. The palette and fonts are references
  // into `content`, not copies.
  ShowcaseBuilder(engine::Scene& scene, const Content& content, engine::AudioSystem* audio)
      : scene_(scene),
        content_(content),
        palette_(content.palette),
        fonts_(content.fonts),
        audio_(audio),
        space_{engine::kCanvasHeight / (2.0f * content.orthographicSize)} {}

  void Build() {
    GameObject& camera = scene_.CreateObject("Main Camera");
    camera.AddComponent<engine::Camera>().orthographicSize = content_.orthographicSize;
    scene_.CreateObject("Frame Rate").AddComponent<FPSSetter>().DesiredFPS = content_.frameRate;

    GameObject& canvasObject = scene_.CreateObject("Interface");
    canvasObject.AddComponent<engine::ui::Canvas>().sortingOrder = kInterfaceOrder;
    // Every section puts labels on this canvas, so it has to be set before the first of them runs.
    canvas_ = &canvasObject;

    BuildHeader();
    BuildTabs();
    BuildAtlas();
    BuildTrails();
    BuildLaser();
    BuildTriggers();
    BuildTweens();
    BuildLayout();
    BuildMusic();
    // Each BuildPanel call has added its title by now. A panel built after this line would not be
    // among the titles the tabs know.
    tabs_->titles = titles_;
    // The initial selection was made without a notification, so the first tab is shown by hand,
    // after the titles are in place.
    tabs_->Show(content_.tabs.selected);
  }

 private:
  Vec3 At(Vec2 canvas) const { return space_.Point(canvas); }

  // Creates the object at the top level of the scene, so its position needs no parent taken into
  // account.
  GameObject& WorldObject(std::string name, Vec2 canvasCentre) {
    GameObject& object = scene_.CreateObject(std::move(name));
    object.transform().SetPosition(At(canvasCentre));
    return object;
  }

  // Takes the place and size in canvas units as they stand in the file; the rotation is in
  // degrees.
  GameObject& PlaceSprite(std::string name, const std::string& sprite, Vec2 centre, float size, Color color,
                          int order, float rotation = 0.0f) {
    GameObject& object = WorldObject(std::move(name), centre);
    object.transform().SetRotation(rotation);
    AddSprite(object, sprite, color, space_.Length(size), order);
    return object;
  }

  engine::ui::Text& AddLabel(GameObject& parent, std::string name, CanvasRect rect, std::string text,
                             float size, Color color,
                             HorizontalAlignment alignment = HorizontalAlignment::Left, bool bold = false) {
    RectTransform& element = AddElement(parent, std::move(name), rect);
    return AddText(element.gameObject(), std::move(text), size, color, alignment, bold);
  }

  // The world backdrop of a panel, its title (highlighted with its tab) and its hint on the right.
  engine::ui::Text& BuildPanel(const std::string& name, const PanelContent& panel) {
    // The hint's text is returned because some panels go on to change it: the atlas panel puts a
    // count in front and the trigger panel uses it as its counter.
    const PanelStyle& style = content_.panelStyle;
    const CanvasRect& rect = panel.rect;
    GameObject& backdrop =
        WorldObject("Panel " + name, {rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f});
    // The backdrop is drawn in the world, not on the canvas. The interface covers the whole world,
    // so a box on the canvas would hide the sprites that belong on the panel.
    auto& drawn = backdrop.AddComponent<WorldPanel>();
    drawn.size = {space_.Length(rect.width), space_.Length(rect.height)};
    drawn.radius = space_.Length(style.radius);
    drawn.color = palette_.panel;
    drawn.sortingOrder = kPanelOrder;

    // Title and hint share this one strip, aligned left and right. A panel 1000 wide with a
    // padding of 30 leaves 940 for both, so long texts can meet in the middle.
    const CanvasRect titleRect{rect.x + style.padding, rect.y + style.titleTop,
                               rect.width - 2.0f * style.padding, style.titleHeight};
    engine::ui::Text& title = AddLabel(*canvas_, name + " Title", titleRect, panel.title, fonts_.panelTitle,
                                       palette_.muted, HorizontalAlignment::Left, true);
    // The title starts muted and is stored with its tab index, which lets the tabs tell which
    // titles belong to the selection.
    titles_.push_back({panel.tab, Ref<engine::ui::Text>(title)});
    return AddLabel(*canvas_, name + " Hint", titleRect, panel.hint, fonts_.hint, palette_.muted,
                    HorizontalAlignment::Right);
  }

  void BuildHeader() {
    const HeaderContent& header = content_.header;
    AddLabel(*canvas_, "Title", header.title.rect, header.title.text, fonts_.title, palette_.text,
             HorizontalAlignment::Left, true);
    AddLabel(*canvas_, "Subtitle", header.subtitle.rect, header.subtitle.text, fonts_.subtitle,
             palette_.muted);

    RectTransform& pill = AddElement(*canvas_, "Coins", header.coin.rect);
    GameObject& coins = pill.gameObject();
    AddBox(coins, palette_.inset, header.coinRadius);
    // Zero insets stretch the label over the whole pill, so the text is centred in it whatever its
    // size.
    RectTransform& labelElement = AddInset(coins, "Label", 0.0f, 0.0f, 0.0f, 0.0f);
    engine::ui::Text& label = AddText(labelElement.gameObject(), header.coin.text, fonts_.coin, palette_.text,
                                      HorizontalAlignment::Center, true);
    // Sprites set inside the text get their own colour, apart from that of the letters.
    label.inlineSpriteColor = header.coinIcon;
    // A pop when the screen opens, started by the helper that plays authored feedback.
    auto& pop = coins.AddComponent<engine::FeedbackPlayer>();
    // Only x and y are punched, as the element is flat. The coin pill has its pivot in the centre,
    // so it grows in place.
    pop.AddStep<engine::ScalePunchStep>(
        Ref<GameObject>(coins), Vec3{header.coinPunch, header.coinPunch, 0.0f}, header.coinPunchDuration);
    coins.AddComponent<FeedbackStarter>().playOnStart = true;
  }

  void BuildTabs() {
    const TabsContent& tabs = content_.tabs;
    RectTransform& row = AddElement(*canvas_, "Tabs", tabs.rect);
    GameObject& rowObject = row.gameObject();
    auto& layout = rowObject.AddComponent<engine::ui::HorizontalLayoutGroup>();
    layout.spacing = tabs.spacing;
    // The group sets the size of its children and spreads them over the row, so the tabs share the
    // width without any sums here.
    layout.controlChildWidth = layout.controlChildHeight = true;
    layout.childForceExpandWidth = layout.childForceExpandHeight = true;

    auto& segments = rowObject.AddComponent<engine::ui::SegmentSwitch>();
    segments.selectedColor = palette_.accent;
    segments.deselectedColor = palette_.inset;
    auto& shown = rowObject.AddComponent<ShowcaseTabs>();
    shown.infos = tabs.infos;
    shown.selectedLabel = palette_.ink;
    shown.deselectedLabel = palette_.text;
    shown.highlight = palette_.highlight;
    shown.muted = palette_.muted;

    for (const std::string& text : tabs.labels) {
      // The 1 x 1 rectangle is a placeholder, since the layout group controls both size and
      // position. Cards and list rows below do the same.
      RectTransform& tab = AddElement(rowObject, "Tab " + text, {0.0f, 0.0f, 1.0f, 1.0f});
      AddBox(tab.gameObject(), palette_.inset, tabs.radius);
      auto& button = tab.gameObject().AddComponent<engine::ui::Button>();
      RectTransform& labelElement = AddInset(tab.gameObject(), "Label", 0.0f, 0.0f, 0.0f, 0.0f);
      engine::ui::Text& label = AddText(labelElement.gameObject(), text, fonts_.tab, palette_.text,
                                        HorizontalAlignment::Center, true);
      // Labels, infos and switch options are all filled in the file's order, so one index means
      // the same tab in each of them. Keep the two additions in the same loop.
      shown.labels.emplace_back(label);
      segments.AddOption(button);
    }
    // Silent on purpose: the info text and the panel titles are not there yet, so Build shows the
    // first tab once they are.
    segments.SelectWithoutNotify(tabs.selected);
    shown.Listen(segments);

    // Created empty, as its text depends on the selected tab.
    shown.info = &AddLabel(*canvas_, "Tab Info", tabs.infoRect, "", fonts_.info, palette_.muted,
                           HorizontalAlignment::Center);
    // Kept so that Build can pass on the titles and show the first tab after the panels have been
    // made.
    tabs_ = &shown;
  }

  // Sprites spread evenly across a panel, each with its caption below if it has one.
  void BuildRow(const std::string& name, const SpriteRow& row, const CanvasRect& panel) {
    // Each item gets an equal slot and sits in its middle: four sprites on a panel 1000 wide have
    // slots of 250 and centres 125, 375, 625 and 875 from its left edge. The loader refuses an
    // empty row, so the divisor is at least 1.
    const float slot = panel.width / static_cast<float>(row.items.size());
    for (std::size_t i = 0; i < row.items.size(); ++i) {
      const RowItem& item = row.items[i];
      const Vec2 centre{panel.x + slot * (static_cast<float>(i) + 0.5f), row.y};
      // The item's offset moves the picture only; the caption below stays centred on the slot.
      PlaceSprite(name + " " + item.sprite, item.sprite, centre + item.offset, row.size, item.color,
                  kSpriteOrder);
      // Rows read without captions carry empty ones, so they end here.
      if (item.caption.empty()) continue;
      // The caption starts below the picture's lower edge: a row at y 500 with size 100 and a gap
      // of 10 has its captions from 560 down.
      const CanvasRect captionRect{centre.x - slot / 2.0f, row.y + row.size / 2.0f + row.captionGap, slot,
                                   row.captionHeight};
      AddLabel(*canvas_, name + " Caption " + item.sprite, captionRect, item.caption, fonts_.caption,
               palette_.muted, HorizontalAlignment::Center);
    }
  }

  void BuildAtlas() {
    engine::ui::Text& hint = BuildPanel("Atlas", content_.atlasPanel);
    // Without a renderer there is no atlas to count, and the hint keeps the text from the file.
    if (auto* renderer = scene_.world().GetSubsystem<engine::Renderer>(); renderer != nullptr) {
      // The count goes in front of the written hint: 40 sprites and the hint "one texture" read
      // "40 sprites, one texture".
      hint.text = fmt::format("{} sprites, {}", renderer->atlas().size(), hint.text);
    }
    BuildRow("Shape", content_.basicRow, content_.atlasPanel.rect);
    BuildRow("Glyph", content_.glyphRow, content_.atlasPanel.rect);
  }

  void BuildTrails() {
    BuildPanel("Trails", content_.trailsPanel);
    const TrailsContent& trails = content_.trails;
    // The ring's size comes from its own entry and not from the drones' radii, so the file has to
    // keep the two in agreement.
    PlaceSprite("Orbit", trails.orbit.sprite, trails.centre, trails.orbit.size, trails.orbit.color,
                kGuideOrder);
    PlaceSprite("Hub", trails.hub.sprite, trails.centre, trails.hub.size, trails.hub.color, kSpriteOrder);
    int index = 0;
    for (const DroneContent& drone : trails.drones) {
      // The counter goes up before it is used, so names start at "Drone 1".
      GameObject& object = WorldObject(fmt::format("Drone {}", ++index), trails.centre);
      AddSprite(object, drone.sprite, drone.color, space_.Length(drone.size), kGlyphOrder);
      // The trail takes the drone's colour; its measures are shared by all drones.
      AddTrail(object, trails.trail, drone.color, space_);
      auto& orbit = object.AddComponent<Orbiter>();
      orbit.centre = At(trails.centre);
      orbit.radius = space_.Length(drone.radius);
      orbit.degreesPerSecond = drone.speed;
      orbit.phase = drone.phase;
      // WorldObject made the drone at the hub. Placing it during the build, after its radius and
      // phase are set, means it does not have to wait for an update to leave the centre.
      orbit.Place(0.0f);
    }
  }

  engine::LineRenderer& AddBeam(GameObject& parent, std::string name, const Beam& beam, int order) {
    const LaserContent& laser = content_.laser;
    GameObject& object = parent.CreateChild(std::move(name));
    auto& line = object.AddComponent<engine::LineRenderer>();
    // The points are converted from the canvas directly and take no account of the parent, which
    // BuildLaser creates without giving it a position.
    line.SetPositions({At(laser.from), At(laser.to)});
    line.SetWidth(space_.Length(beam.width));
    line.SetColor(beam.color);
    line.sortingOrder = order;
    return line;
  }

  void BuildLaser() {
    BuildPanel("Laser", content_.laserPanel);
    const LaserContent& laser = content_.laser;
    // One loop places all three sprites. The tuples hold pointers, so the entries are not copied,
    // and only the ring goes to the guide order, behind the beam.
    for (const auto& [name, placed, order] : {std::tuple{"Emitter", &laser.emitter, kGlyphOrder},
                                              std::tuple{"Target", &laser.target, kGlyphOrder},
                                              std::tuple{"Target Ring", &laser.targetRing, kGuideOrder}}) {
      PlaceSprite(name, placed->sprite, placed->centre, placed->size, placed->color, order, placed->rotation);
    }
    GameObject& beam = scene_.CreateObject("Laser");
    auto& flicker = beam.AddComponent<LaserFlicker>();
    flicker.glow = &AddBeam(beam, "Glow", laser.glow, kBeamGlowOrder);
    flicker.core = &AddBeam(beam, "Core", laser.core, kBeamCoreOrder);
    // These are the same widths that AddBeam has just given the lines. The flicker gets them too,
    // in world units, so it does not depend on a width it may have changed itself.
    flicker.glowWidth = space_.Length(laser.glow.width);
    flicker.coreWidth = space_.Length(laser.core.width);
    flicker.amount = laser.flickerAmount;
    flicker.frequency = laser.flickerFrequency;
  }

  std::shared_ptr<const engine::Prefab<engine::BurstEffect>> MakeBurst() const {
    // Copied, and captured by value below, because the prefab outlives this builder: bursts can be
    // made long after the build, when the content it was read from is gone. Capturing `this` or a
    // reference would leave the function with dangling data.
    const BurstContent burst = content_.triggers.burst;
    const WorldSpace space = space_;
    return std::make_shared<engine::Prefab<engine::BurstEffect>>(
        "Hit Burst", [burst, space](GameObject& root) -> engine::BurstEffect& {
          auto& effect = root.AddComponent<engine::BurstEffect>();
          effect.duration = burst.duration;
          effect.color = burst.color;
          effect.ringStartRadius = space.Length(burst.ringStartRadius);
          effect.ringEndRadius = space.Length(burst.ringEndRadius);
          effect.sparkCount = burst.sparkCount;
          effect.sparkDistance = space.Length(burst.sparkDistance);
          effect.sparkSize = space.Length(burst.sparkSize);
          effect.sortingOrder = kBurstOrder;
          return effect;
        });
  }

  void BuildTriggers() {
    // The panel's hint serves as the hit counter, so the sensor below takes over its text.
    engine::ui::Text& counter = BuildPanel("Triggers", content_.triggersPanel);
    const TriggersContent& triggers = content_.triggers;

    GameObject& textsObject = scene_.CreateObject("Floating Texts");
    textsObject.AddComponent<engine::ui::Canvas>().sortingOrder = kFloatingTextOrder;
    auto& texts = textsObject.AddComponent<FloatingTextManager>();
    texts.floatingTextTemplate = MakeFloatingTextTemplate(triggers.floating.style);

    const SensorContent& sensor = triggers.sensor;
    GameObject& ring = WorldObject("Sensor", sensor.centre);
    // A sprite is sized by its full width and a collider by its radius, hence the factor of 2:
    // with radius 80, the picture is 160 wide and matches the area that detects hits.
    auto& ringSprite =
        AddSprite(ring, sensor.sprite, sensor.color, space_.Length(2.0f * sensor.radius), kSpriteOrder);
    auto& area = ring.AddComponent<engine::CircleCollider2D>();
    // A trigger reports contacts without pushing anything, so the projectile passes through the
    // ring.
    area.SetIsTrigger(true);
    area.SetRadius(space_.Length(sensor.radius));
    auto& hit = ring.AddComponent<engine::AudioSource>();
    hit.clip = FindClip(audio_, sensor.clip);
    hit.volume = sensor.volume;

    auto& glow = ring.AddComponent<SensorGlow>();
    glow.sprite = &ringSprite;
    glow.restColor = sensor.color;
    glow.litColor = sensor.litColor;
    glow.glowSeconds = sensor.glowSeconds;
    glow.radius = space_.Length(sensor.radius);
    glow.burst = MakeBurst();
    glow.hitSound = &hit;
    glow.floatingTexts = &texts;
    glow.floatingText = triggers.floating.text;
    glow.floatingColor = triggers.floating.color;
    // The file's offset has y down and the world has y up, so y is negated: at 100 units per world
    // unit, (0, -60) becomes 0.6 upward.
    glow.floatingOffset = {space_.Length(triggers.floating.offset.x),
                           -space_.Length(triggers.floating.offset.y), 0.0f};
    glow.counter = &counter;
    // The written hint is kept separately as the prefix, so each new count can be put together
    // from it and not from the text already shown.
    glow.counterPrefix = content_.triggersPanel.hint;
    // Needs the counter and its prefix, so it comes after both; it sets the text for the state
    // before the first hit.
    glow.ShowCount();
    // Uses the very prefab stored in the glow. Another MakeBurst call would give a different
    // prefab, and its bursts would not be the ones the sensor asks for. With a count of 2, two
    // bursts are made now instead of during a hit.
    engine::ObjectPool::Of(scene_.world()).Prewarm(*glow.burst, triggers.burst.prewarm);

    const ProjectileContent& shot = triggers.projectile;
    GameObject& track = scene_.CreateObject("Projectile Track");
    auto& guide = track.AddComponent<engine::LineRenderer>();
    guide.SetPositions({At({shot.fromX, shot.y}), At({shot.toX, shot.y})});
    guide.SetWidth(space_.Length(shot.track.width));
    guide.SetColor(shot.track.color);
    guide.sortingOrder = kGuideOrder;
    // Starts at the left end of the track, which is also the lower limit given to the shuttle
    // below.
    GameObject& projectile = WorldObject("Projectile", {shot.fromX, shot.y});
    AddSprite(projectile, shot.sprite, shot.color, space_.Length(shot.size), kGlyphOrder);
    AddTrail(projectile, shot.trail, shot.color, space_);
    auto& body = projectile.AddComponent<engine::Rigidbody2D>();
    // Kinematic, so forces and gravity leave the projectile alone and its course is set by the
    // shuttle.
    body.SetBodyType(engine::RigidbodyType2D::Kinematic);
    auto& collider = projectile.AddComponent<engine::CircleCollider2D>();
    collider.SetIsTrigger(true);
    // The hit radius is separate from the sprite's size, so changing one in the file leaves the
    // other as it was.
    collider.SetRadius(space_.Length(shot.radius));
    auto& shuttle = projectile.AddComponent<Shuttle>();
    // Only the x of each end is used. The conversion does not flip x, so the loader's rule that
    // toX lies above fromX still holds for these limits.
    shuttle.minX = At({shot.fromX, shot.y}).x;
    shuttle.maxX = At({shot.toX, shot.y}).x;
    // Speed is a length per second and scales like one: 360 canvas units a second become 3.6 world
    // units at 100 to one.
    shuttle.speed = space_.Length(shot.speed);
    BuildWorldTag(projectile, shot.tag);
  }

  // Interface in the world: a canvas on a child of the projectile, so it rides along with it.
  void BuildWorldTag(GameObject& owner, const WorldTagContent& tag) {
    // Passing the scene's own scale keeps the tag's measures in the same canvas units as the rest
    // of the file.
    GameObject& object =
        Ui::AddWorldCanvas(owner, "Tag", tag.size, space_.canvasPerWorld, kWorldTagOrder).gameObject();
    // Relative to the projectile and with y negated, so a negative y in the file puts the tag
    // above it.
    object.transform().SetLocalPosition({space_.Length(tag.offset.x), -space_.Length(tag.offset.y), 0.0f});
    AddBox(object, tag.color, tag.radius);

    // The bar is laid out from the bottom and the caption gets what is left above it: with a
    // height of 60, a padding of 8 and a bar of 10, the bar starts at 42 and the caption fills 0
    // to 42.
    const float barTop = tag.size.y - tag.padding - tag.barHeight;
    AddLabel(object, "Caption", {tag.padding, 0.0f, tag.size.x - 2.0f * tag.padding, barTop}, tag.text,
             tag.fontSize, tag.textColor, HorizontalAlignment::Center, true);
    RectTransform& barElement =
        AddElement(object, "Bar", {tag.padding, barTop, tag.size.x - 2.0f * tag.padding, tag.barHeight});
    auto& bar = barElement.gameObject().AddComponent<engine::ui::FillBar>();
    bar.SetFillColor(tag.barColor);
    bar.backgroundColor = tag.barBackground;
    bar.raycastTarget = false;
    barElement.gameObject().AddComponent<FillSweep>().seconds = tag.barSeconds;
  }

  void AddCaption(const std::string& name, Vec2 centre, float width, const std::string& text) {
    const TweensContent& tweens = content_.tweens;
    // Follows the same rule as the captions in BuildRow, but with the measures of the tweens
    // section, as its items are not a SpriteRow.
    const CanvasRect rect{centre.x - width / 2.0f, centre.y + tweens.itemSize / 2.0f + tweens.captionGap,
                          width, tweens.captionHeight};
    AddLabel(*canvas_, name + " Caption", rect, text, fonts_.caption, palette_.muted,
             HorizontalAlignment::Center);
  }

  void BuildTweens() {
    BuildPanel("Tweens", content_.tweensPanel);
    const TweensContent& tweens = content_.tweens;
    const CanvasRect& panel = content_.tweensPanel.rect;
    // The number of slots is fixed by the three items built below, not by the file. A panel 990
    // wide has slots of 330, with centres 165, 495 and 825 from its left edge.
    const float slot = panel.width / 3.0f;
    auto slotCentre = [&](int i) {
      return Vec2{panel.x + slot * (static_cast<float>(i) + 0.5f), tweens.itemsY};
    };

    GameObject& pulseObject = PlaceSprite("Pulse", tweens.pulse.sprite, slotCentre(0), tweens.itemSize,
                                          tweens.pulse.color, kSpriteOrder);
    auto& pulse = pulseObject.AddComponent<Pulse>();
    pulse.minScale = tweens.minScale;
    pulse.maxScale = tweens.maxScale;
    pulse.halfPeriod = tweens.halfPeriod;
    // Takes the slider's starting value, so pulse and slider agree before the slider is first
    // moved.
    pulse.SetSpeed(tweens.slider.value);
    AddCaption("Pulse", slotCentre(0), slot, tweens.pulse.caption);

    GameObject& target = PlaceSprite("Feedback Target", tweens.punchTarget.sprite, slotCentre(1),
                                     tweens.itemSize, tweens.punchTarget.color, kSpriteOrder);
    auto& chime = target.AddComponent<engine::AudioSource>();
    chime.clip = FindClip(audio_, tweens.clip);
    chime.volume = tweens.volume;
    auto& feedback = target.AddComponent<engine::FeedbackPlayer>();
    // A step holds a Ref to the component it acts on, so the source and the sprite have to exist
    // before the steps are added.
    feedback.AddStep<engine::PlayClipStep>(Ref<engine::AudioSource>(chime));
    feedback.AddStep<engine::ScalePunchStep>(Ref<GameObject>(target), Vec3{tweens.punch, tweens.punch, 0.0f},
                                             tweens.punchDuration);
    // Flashes the sprite renderer that PlaceSprite added a few lines above, looked up again
    // because only the object was returned.
    feedback.AddStep<engine::ColorFlashStep>(
        Ref<engine::Component>(target.GetComponent<engine::SpriteRenderer>()), tweens.flashColor,
        tweens.flashDuration);
    AddCaption("Feedback", slotCentre(1), slot, tweens.punchTarget.caption);

    // The slides are an interface image, unlike the other two items, which are world sprites. Its
    // rectangle is therefore in canvas units and the slot's centre needs no conversion.
    RectTransform& slides =
        AddElement(*canvas_, "Slides", Centred(slotCentre(2), tweens.itemSize, tweens.itemSize));
    auto& slideImage = slides.gameObject().AddComponent<engine::ui::Image>();
    // Shows the first slide from the start; the loader guarantees that the list is not empty.
    slideImage.sprite = tweens.slides.front();
    slideImage.SetColor(tweens.slidesColor);
    slideImage.raycastTarget = false;
    auto& sequencer = slides.gameObject().AddComponent<ImageSequencer>();
    sequencer.images = tweens.slides;
    sequencer.delayBetweenImages = tweens.slideDelay;
    sequencer.delayAfterLastImage = tweens.slideDelayAfterLast;
    AddCaption("Slides", slotCentre(2), slot, tweens.slidesCaption);

    BuildSpeedSlider(pulse);

    AddLabel(*canvas_, "Fill Label", tweens.fillLabel.rect, tweens.fillLabel.text, fonts_.body,
             palette_.text);
    RectTransform& fillElement = AddElement(*canvas_, "Fill Bar", tweens.fillRect);
    auto& bar = fillElement.gameObject().AddComponent<engine::ui::FillBar>();
    bar.SetFillColor(tweens.fillColor);
    bar.backgroundColor = tweens.fillBackground;
    bar.raycastTarget = false;
    fillElement.gameObject().AddComponent<FillSweep>().seconds = tweens.fillSeconds;

    RectTransform& buttonElement = AddElement(*canvas_, "Play Feedback", tweens.button.rect);
    // The box is the part of the button that the pointer can hit, since the label over it lets
    // hits through.
    AddBox(buttonElement.gameObject(), tweens.buttonColor, tweens.buttonRadius);
    auto& button = buttonElement.gameObject().AddComponent<engine::ui::Button>();
    RectTransform& labelElement = AddInset(buttonElement.gameObject(), "Label", 0.0f, 0.0f, 0.0f, 0.0f);
    AddText(labelElement.gameObject(), tweens.button.text, fonts_.button, tweens.buttonLabel,
            HorizontalAlignment::Center, true);
    // The listener keeps a Ref and tests it on each click, so a click does nothing once the
    // feedback's object is gone.
    Ref<engine::FeedbackPlayer> player(feedback);
    button.onClick().Add([player] {
      if (player) player->Play();
    });
  }

  void BuildSpeedSlider(Pulse& pulse) {
    const TweensContent& tweens = content_.tweens;
    const SliderContent& s = tweens.slider;
    AddLabel(*canvas_, "Speed Label", tweens.speedLabel.rect, tweens.speedLabel.text, fonts_.body,
             palette_.text);
    // Shares the label's rectangle, aligned right, so name and value form one line.
    engine::ui::Text& value = AddLabel(*canvas_, "Speed Value", tweens.speedLabel.rect, "", fonts_.body,
                                       palette_.muted, HorizontalAlignment::Right, true);
    // Shows one decimal and a multiplication sign: 2 becomes "2.0×". It captures nothing, so the
    // listener below can hold a copy of it.
    auto showSpeed = [](engine::ui::Text& text, float speed) {
      text.text = fmt::format("{:.1f}\u00D7", speed);
    };
    // Written once by hand, because setting the slider's value further down does not notify the
    // listener.
    showSpeed(value, s.value);

    RectTransform& track = AddElement(*canvas_, "Speed Slider", s.rect);
    GameObject& trackObject = track.gameObject();
    // A radius of half the height gives round ends: 12 for a track 24 high. The fill uses the same
    // radius, so it follows the track's shape.
    AddBox(trackObject, s.track, s.rect.height / 2.0f);
    auto& slider = trackObject.AddComponent<engine::ui::Slider>();

    RectTransform& fill = AddInset(trackObject, "Fill", 0.0f, 0.0f, 0.0f, 0.0f);
    // Pivoted on the left edge, so the fill keeps that edge in place when its width changes.
    fill.pivot = {0.0f, 0.5f};
    fill.anchoredPosition = {};
    // Lets the pointer through, so a press on the filled part still reaches the track that carries
    // the slider.
    AddBox(fill.gameObject(), s.fill, s.rect.height / 2.0f).raycastTarget = false;

    GameObject& handleObject = trackObject.CreateChild("Handle");
    auto& handle = handleObject.AddComponent<RectTransform>();
    // Anchored to the middle of the track's left edge, so it stays centred vertically as it moves
    // along x.
    handle.SetAnchor({0.0f, 0.5f});
    handle.sizeDelta = {s.handleSize, s.handleSize};
    auto& knob = handleObject.AddComponent<engine::ui::Image>();
    // This name is written in the code, so the loader does not check it. An atlas without a
    // "circle" would not be noticed at load time.
    knob.sprite = "circle";
    knob.SetColor(s.handle);

    slider.fillRect = &fill;
    slider.handleRect = &handle;
    // Set before the value, so the value is held against the final range and not the slider's
    // default one.
    slider.SetRange(s.min, s.max);
    slider.SetValueWithoutNotify(s.value);
    Ref<Pulse> pulseRef(pulse);
    Ref<engine::ui::Text> valueRef(value);
    // Captured by value because the locals end with this method. Each Ref is tested on its own, so
    // the text keeps updating even if the pulse has gone, and the other way round.
    slider.onValueChanged().Add([pulseRef, valueRef, showSpeed](float speed) {
      if (pulseRef) pulseRef->SetSpeed(speed);
      if (valueRef) showSpeed(*valueRef, speed);
    });
  }

  void BuildLayout() {
    BuildPanel("Layout", content_.layoutPanel);
    BuildCards();
    BuildRows();
  }

  void BuildCards() {
    const CardsContent& cards = content_.cards;
    RectTransform& row = AddElement(*canvas_, "Cards", cards.rect);
    auto& layout = row.gameObject().AddComponent<engine::ui::HorizontalLayoutGroup>();
    layout.spacing = cards.spacing;
    layout.controlChildWidth = layout.controlChildHeight = true;
    layout.childForceExpandWidth = layout.childForceExpandHeight = true;
    for (const RowItem& item : cards.items) {
      RectTransform& card = AddElement(row.gameObject(), "Card " + item.caption, {0.0f, 0.0f, 1.0f, 1.0f});
      AddBox(card.gameObject(), palette_.inset, cards.radius);

      GameObject& iconObject = card.gameObject().CreateChild("Icon");
      auto& icon = iconObject.AddComponent<RectTransform>();
      // Anchor and pivot are both at the top centre, so iconTop is the gap between the card's top
      // and the icon, however high the layout makes the card.
      icon.SetAnchor({0.5f, 0.0f});
      icon.pivot = {0.5f, 0.0f};
      icon.anchoredPosition = {0.0f, cards.iconTop};
      icon.sizeDelta = {cards.iconSize, cards.iconSize};
      auto& image = iconObject.AddComponent<engine::ui::Image>();
      image.sprite = item.sprite;
      image.SetColor(item.color);
      image.raycastTarget = false;

      GameObject& captionObject = card.gameObject().CreateChild("Caption");
      auto& caption = captionObject.AddComponent<RectTransform>();
      // Stretched along the card's bottom edge; y runs down, so 1 is the bottom for the anchors
      // and for the pivot.
      caption.anchorMin = {0.0f, 1.0f};
      caption.anchorMax = {1.0f, 1.0f};
      caption.pivot = {0.5f, 1.0f};
      // Negative moves up: a captionBottom of 20 leaves 20 units free below the caption.
      caption.anchoredPosition = {0.0f, -cards.captionBottom};
      // A width of 0 here means no difference from the card's width, because the anchors span it.
      caption.sizeDelta = {0.0f, cards.captionHeight};
      AddText(captionObject, item.caption, fonts_.body, palette_.text, HorizontalAlignment::Center, true);
    }
  }

  void BuildRows() {
    const RowsContent& rows = content_.rows;
    RectTransform& list = AddElement(*canvas_, "List", rows.rect);
    auto& layout = list.gameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
    layout.spacing = rows.spacing;
    layout.controlChildWidth = layout.controlChildHeight = true;
    layout.childForceExpandWidth = layout.childForceExpandHeight = true;
    for (const ListRow& item : rows.items) {
      RectTransform& row = AddElement(list.gameObject(), "Row " + item.name, {0.0f, 0.0f, 1.0f, 1.0f});
      GameObject& rowObject = row.gameObject();
      AddBox(rowObject, palette_.inset, rows.radius);

      GameObject& iconObject = rowObject.CreateChild("Icon");
      auto& icon = iconObject.AddComponent<RectTransform>();
      // Fixed to the middle of the row's left side, so the icon stays centred at any row height.
      icon.SetAnchor({0.0f, 0.5f});
      icon.pivot = {0.0f, 0.5f};
      icon.anchoredPosition = {rows.inset, 0.0f};
      icon.sizeDelta = {rows.iconSize, rows.iconSize};
      auto& image = iconObject.AddComponent<engine::ui::Image>();
      image.sprite = item.sprite;
      image.SetColor(item.color);
      image.raycastTarget = false;

      // Name and value cover the same area and are kept apart by their alignment alone. In a row
      // 1000 wide with textLeft 100 and inset 20, both run from 100 to 980. textLeft counts from
      // the row's edge, so it has to clear the inset and the icon together.
      RectTransform& name = AddInset(rowObject, "Name", rows.textLeft, 0.0f, rows.inset, 0.0f);
      AddText(name.gameObject(), item.name, fonts_.body, palette_.text);
      RectTransform& value = AddInset(rowObject, "Value", rows.textLeft, 0.0f, rows.inset, 0.0f);
      AddText(value.gameObject(), item.value, fonts_.body, palette_.text, HorizontalAlignment::Right, true)
          .inlineSpriteColor = kWhite;
    }
  }

  void BuildMusic() {
    GameObject& music = scene_.CreateObject("Music");
    auto& source = music.AddComponent<engine::AudioSource>();
    // The volume belongs to the source, while the clip goes to the player on the same object.
    // Without an audio system that clip is null.
    source.volume = content_.musicVolume;
    music.AddComponent<BGMPlayer>().bgm = FindClip(audio_, content_.music);
  }

  engine::Scene& scene_;
  const Content& content_;
  const Palette& palette_;
  const FontSizes& fonts_;
  engine::AudioSystem* audio_;
  WorldSpace space_;
  // Null until Build has created the canvas; the sections dereference it without a check.
  GameObject* canvas_ = nullptr;
  // Set by BuildTabs and used at the end of Build, so that section cannot be left out.
  ShowcaseTabs* tabs_ = nullptr;
  // Filled by BuildPanel, one entry per panel, and handed to the tabs once.
  std::vector<ShowcaseTabs::Title> titles_;
};

}  // namespace
}  // namespace Kelvora::Showcase

namespace Kelvora {

// The path is fixed when the program is compiled, through the macro.
std::filesystem::path ShowcaseFile() {
  return KELVORA_SHOWCASE_FILE;
}

// Loading comes before anything is created, so a bad file throws while the scene is still as the
// caller passed it.
void BuildShowcaseScene(engine::Scene& scene, const std::filesystem::path& file) {
  engine::World& world = scene.world();
  // Either subsystem may be absent. The matching name check is then skipped, and the scene is
  // built without a sprite count or without sound clips.
  auto* renderer = world.GetSubsystem<engine::Renderer>();
  auto* audio = world.GetSubsystem<engine::AudioSystem>();
  const Showcase::Content content = Showcase::LoadShowcaseContent(
      file, renderer != nullptr ? &renderer->atlas() : nullptr, audio != nullptr ? &audio->clips() : nullptr);
  // Trigger contacts are delivered while the world walks its subsystems, and a subsystem added
  // then would upset that walk: the pool and the tweener the contacts use are made now.
  engine::ObjectPool::Of(world);
  engine::Tweener::Of(world);
  if (renderer != nullptr) renderer->SetClearColor(content.palette.background);

  // The content is a local that ends with this function, so anything the scene needs later has to
  // be copied into its components during the build.
  Showcase::ShowcaseBuilder builder(scene, content, audio);
  builder.Build();
}

}  // namespace Kelvora
