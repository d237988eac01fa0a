#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/ui/UiRaycaster.h"
#include "game/ui/FloatingTextTemplate.h"

namespace engine {
class ClipLibrary;
class SpriteAtlas;
}  // namespace engine

namespace Kelvora::Showcase {

using engine::CanvasRect;
using engine::Color;
using engine::Vec2;

// ---------------------------------------------------------------------------------------------
// Content. Positions and sizes are canvas units (1080 x 1920, y down); angles are degrees,
// speeds are per second.

struct Palette {
  std::map<std::string, Color, std::less<>> named;
  // Roles the layout itself uses.
  Color background, panel, inset, text, muted, ink, accent, highlight;
};

struct FontSizes {
  float title, subtitle, coin, tab, info, panelTitle, hint, caption, body, button;
};

struct Label {
  std::string text;
  CanvasRect rect;
};

struct HeaderContent {
  Label title, subtitle, coin;
  float coinRadius;
  Color coinIcon;
  float coinPunch, coinPunchDuration;
};

struct TabsContent {
  CanvasRect rect;
  float spacing, radius;
  int selected;
  std::vector<std::string> labels, infos;
  CanvasRect infoRect;
};

struct PanelContent {
  std::string title, hint;
  int tab;
  CanvasRect rect;
};

struct PanelStyle {
  float radius, padding, titleTop, titleHeight;
};

struct RowItem {
  std::string sprite;
  Color color;
  std::string caption;
  // Moves the picture within its slot; some sprites (a cone) are not centred on their middle.
  Vec2 offset;
};

// Sprites spread evenly across a panel at one height, with optional captions below.
struct SpriteRow {
  float y, size, captionGap, captionHeight;
  std::vector<RowItem> items;
};

struct Placed {
  std::string sprite;
  Vec2 centre;
  float size, rotation;
  Color color;
};

struct Look {
  std::string sprite;
  float size;
  Color color;
};

struct TrailStyle {
  float time, minVertexDistance, startWidth, startAlpha;
};

struct DroneContent {
  std::string sprite;
  Color color;
  float size, radius, speed, phase;
};

struct TrailsContent {
  Vec2 centre;
  Look hub, orbit;
  TrailStyle trail;
  std::vector<DroneContent> drones;
};

struct Beam {
  float width;
  Color color;
};

struct LaserContent {
  Vec2 from, to;
  Placed emitter, target, targetRing;
  Beam core, glow;
  float flickerAmount, flickerFrequency;
};

struct SensorContent {
  Vec2 centre;
  float radius;
  std::string sprite;
  Color color, litColor;
  float glowSeconds;
  std::string clip;
  float volume;
};

// A tag that rides above the projectile on a world canvas: a caption over a sweeping bar.
struct WorldTagContent {
  std::string text;
  Vec2 size, offset;
  float radius, fontSize, padding, barHeight, barSeconds;
  Color color, textColor, barColor, barBackground;
};

struct ProjectileContent {
  std::string sprite;
  float size;
  Color color;
  float radius, y, fromX, toX, speed;
  TrailStyle trail;
  Beam track;
  WorldTagContent tag;
};

struct BurstContent {
  float duration;
  Color color;
  float ringStartRadius, ringEndRadius;
  int sparkCount;
  float sparkDistance, sparkSize;
  int prewarm;
};

struct FloatingContent {
  std::string text;
  Color color;
  Vec2 offset;
  FloatingTextStyle style;
};

struct TriggersContent {
  SensorContent sensor;
  ProjectileContent projectile;
  BurstContent burst;
  FloatingContent floating;
};

struct SliderContent {
  CanvasRect rect;
  float handleSize, min, max, value;
  Color track, fill, handle;
};

struct TweensContent {
  float itemsY, itemSize, captionGap, captionHeight;
  RowItem pulse, punchTarget;
  float minScale, maxScale, halfPeriod;
  std::string slidesCaption;
  Color slidesColor;
  float slideDelay, slideDelayAfterLast;
  std::vector<std::string> slides;
  Label speedLabel;
  SliderContent slider;
  Label fillLabel;
  CanvasRect fillRect;
  Color fillColor, fillBackground;
  float fillSeconds;
  Label button;
  float buttonRadius;
  Color buttonColor, buttonLabel;
  float punch, punchDuration;
  Color flashColor;
  float flashDuration;
  std::string clip;
  float volume;
};

struct CardsContent {
  CanvasRect rect;
  float spacing, radius, iconSize, iconTop, captionBottom, captionHeight;
  std::vector<RowItem> items;
};

struct ListRow {
  std::string sprite;
  Color color;
  std::string name, value;
};

struct RowsContent {
  CanvasRect rect;
  float spacing, radius, iconSize, inset, textLeft;
  std::vector<ListRow> items;
};

struct Content {
  float orthographicSize;
  int frameRate;
  Palette palette;
  FontSizes fonts;
  HeaderContent header;
  TabsContent tabs;
  PanelStyle panelStyle;
  PanelContent atlasPanel, trailsPanel, laserPanel, triggersPanel, tweensPanel, layoutPanel;
  SpriteRow basicRow, glyphRow;
  TrailsContent trails;
  LaserContent laser;
  TriggersContent triggers;
  TweensContent tweens;
  CardsContent cards;
  RowsContent rows;
  std::string music;
  float musicVolume;
};

// Upper bounds, far above the shipped values (given in brackets).
// Any number's magnitude: positions and sizes in canvas units (1880), angles (180), speeds (360),
// times (1.4).
inline constexpr float kMaxShowcaseNumber = 10000.0f;
// A font size in canvas units (60); a glyph is drawn at that many pixels or more.
inline constexpr float kMaxFontSize = 200.0f;
// Sparks of one burst (8), bursts made ahead in the pool (2), frames a second (60).
inline constexpr int kMaxSparkCount = 256;
inline constexpr int kMaxPrewarm = 64;
inline constexpr int kMaxFrameRate = 1000;

// Reads the showcase file. Sprite and clip names are checked against `atlas` and `clips` when
// they are given; a bad file (a value beyond the bounds above included) throws
// engine::ContentError naming the field.
Content LoadShowcaseContent(const std::filesystem::path& file, const engine::SpriteAtlas* atlas,
                            const engine::ClipLibrary* clips);

}  // namespace Kelvora::Showcase
