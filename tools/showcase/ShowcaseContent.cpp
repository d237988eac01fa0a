/*
 * Turns the showcase's JSON file into a filled Content, or throws at the first field that breaks a
 * rule. The free functions at the top read one value and check its range; Reader resolves colours
 * and checks sprite and clip names; ContentLoader walks the root section by section and writes
 * into the Content it refers to. Two steps depend on earlier ones: the palette must be filled
 * before any colour is looked up by name, and the tabs must be read before the panels, whose tab
 * indices are checked against them. Limits that the scene builder relies on, such as non-empty
 * rows and a camera size above 0, are enforced here.
 */
#include "tools/showcase/ShowcaseContent.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/audio/ClipLibrary.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/storage/JsonReader.h"

namespace Kelvora::Showcase {
namespace {

using engine::JsonNode;

// ---------------------------------------------------------------------------------------------
// Reading.

float Bounded(const JsonNode& node, float bound = kMaxShowcaseNumber) {
  // The bound itself is allowed: with the default of 10000, both 10000 and -10000 pass and 10001
  // fails.
  const float value = node.AsFloat();
  if (std::abs(value) > bound) node.Fail(fmt::format("must lie between -{0} and {0}", bound));
  return value;
}

// Every number the showcase reads goes through this, so none is out of proportion.
float Number(const JsonNode& node, std::string_view key) {
  return Bounded(node[key]);
}

// Lets through values above 0 up to the common bound. The scene divides by the camera size read
// this way, so 0 has to be refused here.
float Positive(const JsonNode& node, std::string_view key) {
  const float value = Number(node, key);
  // Negating the comparison, rather than testing for <= 0, also refuses a value that compares
  // false with everything.
  if (!(value > 0.0f)) node[key].Fail("must be above 0");
  return value;
}

// Zero passes, which suits a radius, gap or punch that may be absent; compare Positive for sizes
// and durations, where 0 is an error.
float NonNegative(const JsonNode& node, std::string_view key) {
  const float value = Number(node, key);
  if (value < 0.0f) node[key].Fail("must not be negative");
  return value;
}

// Both ends are allowed, so a volume or alpha of exactly 0 or 1 is valid.
float Fraction(const JsonNode& node, std::string_view key) {
  const float value = Number(node, key);
  if (value < 0.0f || value > 1.0f) node[key].Fail("must be between 0 and 1");
  return value;
}

// Adds a tighter ceiling to Positive: 200 passes, while 201 fails although it is well inside the
// common bound.
float FontSize(const JsonNode& node, std::string_view key) {
  const float value = Positive(node, key);
  if (value > kMaxFontSize) node[key].Fail(fmt::format("must be at most {}", kMaxFontSize));
  return value;
}

// Whole numbers do not pass through Bounded, so the caller gives both limits, and both are
// inclusive. A frame rate, for example, is read with 1 and kMaxFrameRate: 1 and 1000 pass, 0 and
// 1001 fail.
int Count(const JsonNode& node, std::string_view key, int minimum, int maximum) {
  const int value = node.GetInt(key);
  if (value < minimum)
    node[key].Fail(minimum == 0 ? "must not be negative" : fmt::format("must be at least {}", minimum));
  if (value > maximum) node[key].Fail(fmt::format("must be at most {}", maximum));
  return value;
}

// The length is checked before any element is read and must match exactly, so Point and Rect can
// index the result without checks of their own. `shape` is only the wording for the error. A
// number out of bounds fails on its own element, not on the whole array.
std::vector<float> Numbers(const JsonNode& node, std::size_t count, const char* shape) {
  const std::vector<JsonNode> items = node.Items();
  if (items.size() != count) node.Fail(std::string("expected ") + shape);
  std::vector<float> numbers;
  for (const JsonNode& item : items) numbers.push_back(Bounded(item));
  return numbers;
}

// Either sign is accepted, because this reads offsets as well as positions.
Vec2 Point(const JsonNode& node) {
  const std::vector<float> n = Numbers(node, 2, "[x, y]");
  return {n[0], n[1]};
}

// The corner may lie anywhere within the bound, even at negative coordinates, but the extent must
// be real: [10, 20, 0, 50] fails on its width.
CanvasRect Rect(const JsonNode& node) {
  const std::vector<float> n = Numbers(node, 4, "[x, y, width, height]");
  if (!(n[2] > 0.0f) || !(n[3] > 0.0f)) node.Fail("width and height must be above 0");
  return {n[0], n[1], n[2], n[3]};
}

// Reads colours, sprite names and clip names, and checks names against the atlas and the clip
// library the scene will use, when the world has them.
class Reader {
 public:
  // Both pointers are borrowed and must outlive the reader. Null is valid and turns off the
  // matching name check.
  Reader(const engine::SpriteAtlas* atlas, const engine::ClipLibrary* clips) : atlas_(atlas), clips_(clips) {}

  // Works in two passes over the same object: every entry is stored under its own name, then the
  // roles are looked up. A role is therefore also an ordinary named colour, and content elsewhere
  // in the file can refer to "accent" just as the layout does.
  void ReadPalette(const JsonNode& node, Palette& palette) const {
    if (!node.raw().is_object()) node.Fail("expected an object of colours");
    for (auto it = node.raw().begin(); it != node.raw().end(); ++it) {
      const JsonNode entry = node[it.key()];
      const std::optional<Color> color = Color::ParseHex(entry.AsString());
      // The '#' is demanded separately, so an entry without it is refused whatever ParseHex makes
      // of the text. It also means that a palette entry cannot be an alias for another entry.
      if (!color || !entry.AsString().starts_with('#'))
        entry.Fail("expected a colour as #RRGGBB or #RRGGBBAA");
      // Fail throws, so `color` holds a value once this line is reached.
      palette.named[it.key()] = *color;
    }
    // The entries have just been checked to start with '#', so ColorOf takes its literal branch
    // here and does not depend on the order of the map.
    auto role = [&](const char* name) { return ColorOf(node[name], palette); };
    palette.background = role("background");
    palette.panel = role("panel");
    palette.inset = role("inset");
    palette.text = role("text");
    palette.muted = role("muted");
    palette.ink = role("ink");
    palette.accent = role("accent");
    palette.highlight = role("highlight");
  }

  // "#RRGGBB", "#RRGGBBAA" or the name of a palette colour.
  static Color ColorOf(const JsonNode& node, const Palette& palette) {
    const std::string text = node.AsString();
    // The first character alone decides the branch: a text starting with '#' is never looked up as
    // a palette name, even when it does not parse.
    if (text.starts_with('#')) {
      if (const std::optional<Color> color = Color::ParseHex(text)) return *color;
      node.Fail("expected a colour as #RRGGBB or #RRGGBBAA, found \"" + text + "\"");
    }
    // Names are matched exactly, including case: "Accent" does not find "accent".
    const auto it = palette.named.find(text);
    if (it == palette.named.end())
      node.Fail("\"" + text + "\" is neither a #RRGGBB colour nor in the palette");
    return it->second;
  }

  // Returns the name as written. An atlas without sprites counts as no atlas, so content can still
  // be loaded then; otherwise a misspelt name stops the load here and the error points at its
  // field.
  std::string SpriteOf(const JsonNode& node) const {
    std::string name = node.AsString();
    if (atlas_ != nullptr && atlas_->size() > 0 && atlas_->Find(name) == nullptr)
      node.Fail("sprite \"" + name + "\" is not in the atlas");
    return name;
  }

  // Only a null library skips this check. One that is present must contain the name, whatever its
  // size, which differs from the treatment of an empty atlas in SpriteOf.
  std::string ClipOf(const JsonNode& node) const {
    std::string name = node.AsString();
    if (clips_ != nullptr && !clips_->Contains(name))
      node.Fail("clip \"" + name + "\" is not in the audio library");
    return name;
  }

 private:
  // Not owned; null means that names of this kind are accepted unchecked.
  const engine::SpriteAtlas* atlas_;
  const engine::ClipLibrary* clips_;
};

// Fills `content` through a reference, which is why its reading methods can be const and still
// write. It owns neither member, so both must outlive it.
struct ContentLoader {
  const Reader& reader;
  Content& content;

  // Resolves names against the palette read so far, so calling it before ReadPalette would refuse
  // every named colour.
  Color ColorOf(const JsonNode& node) const { return Reader::ColorOf(node, content.palette); }

  Label ReadLabel(const JsonNode& node) const { return {node.GetString("text"), Rect(node["rect"])}; }

  // `tabCount` is the number of tabs already read. Indices start at 0: with three tabs, 0 to 2
  // pass and 3 fails. Several panels may name the same tab.
  PanelContent ReadPanel(const JsonNode& node, std::size_t tabCount) const {
    PanelContent panel{node.GetString("title"), node.GetString("hint"), node.GetInt("tab"),
                       Rect(node["rect"])};
    // The cast keeps the comparison between signed numbers; the negative case is ruled out first.
    if (panel.tab < 0 || panel.tab >= static_cast<int>(tabCount)) node["tab"].Fail("no tab has this index");
    return panel;
  }

  // Without `captioned` the field is not looked at and the caption stays empty, which the scene's
  // row builder takes as "draw no caption". The offset is optional and defaults to no shift.
  RowItem ReadItem(const JsonNode& node, bool captioned) const {
    return {reader.SpriteOf(node["sprite"]), ColorOf(node["color"]),
            captioned ? node.GetString("caption") : "", node.Has("offset") ? Point(node["offset"]) : Vec2{}};
  }

  // An uncaptioned row keeps 0 for both caption measures and does not need them in the file.
  SpriteRow ReadRow(const JsonNode& node, bool captioned) const {
    SpriteRow row{Number(node, "y"), Positive(node, "size"), 0.0f, 0.0f, {}};
    if (captioned) {
      row.captionGap = NonNegative(node, "captionGap");
      row.captionHeight = Positive(node, "captionHeight");
    }
    for (const JsonNode& item : node["items"].Items()) row.items.push_back(ReadItem(item, captioned));
    // The scene divides the panel's width by the number of items, so an empty row must not get
    // through.
    if (row.items.empty()) node["items"].Fail("expected at least one sprite");
    return row;
  }

  Placed ReadPlaced(const JsonNode& node) const {
    // The values are listed in the order of the struct's fields. Neighbours of the same type would
    // swap without a compile error, so change both places together; the same goes for the other
    // brace lists here.
    return {reader.SpriteOf(node["sprite"]), Point(node["centre"]), Positive(node, "size"),
            Number(node, "rotation"), ColorOf(node["color"])};
  }

  Look ReadLook(const JsonNode& node) const {
    return {reader.SpriteOf(node["sprite"]), Positive(node, "size"), ColorOf(node["color"])};
  }

  // Static because it needs neither names nor the palette: a trail has no colour of its own and
  // takes that of the object it follows.
  static TrailStyle ReadTrail(const JsonNode& node) {
    return {Positive(node, "time"), NonNegative(node, "minVertexDistance"), Positive(node, "startWidth"),
            Fraction(node, "startAlpha")};
  }

  Beam ReadBeam(const JsonNode& node) const { return {Positive(node, "width"), ColorOf(node["color"])}; }

  void ReadHeader(const JsonNode& node) const {
    HeaderContent& header = content.header;
    header.title = ReadLabel(node["title"]);
    header.subtitle = ReadLabel(node["subtitle"]);
    const JsonNode coin = node["coin"];
    // The coin object is read twice: once as a plain label, for its text and rectangle, and then
    // for the extra fields beside them.
    header.coin = ReadLabel(coin);
    header.coinRadius = NonNegative(coin, "radius");
    header.coinIcon = ColorOf(coin["iconColor"]);
    header.coinPunch = NonNegative(coin, "punch");
    header.coinPunchDuration = Positive(coin, "punchDuration");
  }

  // Must run before ReadPanels, which counts the labels collected here.
  void ReadTabs(const JsonNode& node) const {
    TabsContent& tabs = content.tabs;
    tabs.rect = Rect(node["rect"]);
    tabs.spacing = NonNegative(node, "spacing");
    tabs.radius = NonNegative(node, "radius");
    for (const JsonNode& option : node["options"].Items()) {
      // Label and info are appended together, so the two lists stay the same length and share one
      // index per tab.
      tabs.labels.push_back(option.GetString("label"));
      tabs.infos.push_back(option.GetString("info"));
    }
    // Checked before `selected`, since with no tabs no index could be valid.
    if (tabs.labels.empty()) node["options"].Fail("expected at least one tab");
    tabs.selected = node.GetInt("selected");
    if (tabs.selected < 0 || tabs.selected >= static_cast<int>(tabs.labels.size()))
      node["selected"].Fail("no tab has this index");
    tabs.infoRect = Rect(node["infoRect"]);
  }

  void ReadPanels(const JsonNode& node) const {
    content.panelStyle = {NonNegative(node, "radius"), NonNegative(node, "padding"),
                          NonNegative(node, "titleTop"), Positive(node, "titleHeight")};
    // This count is 0 until ReadTabs has run, and then every panel would be refused.
    const std::size_t tabs = content.tabs.labels.size();
    content.atlasPanel = ReadPanel(node["atlas"], tabs);
    content.trailsPanel = ReadPanel(node["trails"], tabs);
    content.laserPanel = ReadPanel(node["laser"], tabs);
    content.triggersPanel = ReadPanel(node["triggers"], tabs);
    content.tweensPanel = ReadPanel(node["tweens"], tabs);
    content.layoutPanel = ReadPanel(node["layout"], tabs);
  }

  void ReadTrails(const JsonNode& node) const {
    TrailsContent& trails = content.trails;
    trails.centre = Point(node["centre"]);
    trails.hub = ReadLook(node["hub"]);
    trails.orbit = ReadLook(node["orbit"]);
    trails.trail = ReadTrail(node["trail"]);
    // The list may be empty, unlike the sprite rows: nothing in the scene divides by the number of
    // drones.
    for (const JsonNode& drone : node["drones"].Items()) {
      // Speed and phase may be zero or negative; only the size and the orbit radius must be above
      // 0.
      trails.drones.push_back({reader.SpriteOf(drone["sprite"]), ColorOf(drone["color"]),
                               Positive(drone, "size"), Positive(drone, "radius"), Number(drone, "speed"),
                               Number(drone, "phase")});
    }
  }

  void ReadLaser(const JsonNode& node) const {
    LaserContent& laser = content.laser;
    // The beam's end points are separate from the places of the emitter and target sprites, so
    // moving a sprite in the file does not move the beam with it.
    laser.from = Point(node["from"]);
    laser.to = Point(node["to"]);
    laser.emitter = ReadPlaced(node["emitter"]);
    laser.target = ReadPlaced(node["target"]);
    laser.targetRing = ReadPlaced(node["targetRing"]);
    laser.core = ReadBeam(node["core"]);
    laser.glow = ReadBeam(node["glow"]);
    const JsonNode flicker = node["flicker"];
    laser.flickerAmount = Fraction(flicker, "amount");
    laser.flickerFrequency = Positive(flicker, "frequency");
  }

  WorldTagContent ReadWorldTag(const JsonNode& node) const {
    WorldTagContent tag{
        node.GetString("text"),      Point(node["size"]),          Point(node["offset"]),
        NonNegative(node, "radius"), FontSize(node, "fontSize"),   NonNegative(node, "padding"),
        Positive(node, "barHeight"), Positive(node, "barSeconds"), ColorOf(node["color"]),
        ColorOf(node["textColor"]),  ColorOf(node["barColor"]),    ColorOf(node["barBackground"])};
    // The size is read as a plain point, which allows zero and negative values, so its sign has to
    // be checked afterwards.
    if (!(tag.size.x > 0.0f && tag.size.y > 0.0f)) node["size"].Fail("must be positive");
    return tag;
  }

  void ReadTriggers(const JsonNode& node) const {
    TriggersContent& triggers = content.triggers;
    const JsonNode sensor = node["sensor"];
    triggers.sensor = {Point(sensor["centre"]),           Positive(sensor, "radius"),
                       reader.SpriteOf(sensor["sprite"]), ColorOf(sensor["color"]),
                       ColorOf(sensor["litColor"]),       Positive(sensor, "glowSeconds"),
                       reader.ClipOf(sensor["clip"]),     Fraction(sensor, "volume")};

    const JsonNode projectile = node["projectile"];
    triggers.projectile = {reader.SpriteOf(projectile["sprite"]),
                           Positive(projectile, "size"),
                           ColorOf(projectile["color"]),
                           Positive(projectile, "radius"),
                           Number(projectile, "y"),
                           Number(projectile, "fromX"),
                           Number(projectile, "toX"),
                           Positive(projectile, "speed"),
                           ReadTrail(projectile["trail"]),
                           ReadBeam(projectile["track"]),
                           ReadWorldTag(projectile["tag"])};
    // The scene uses these as the lower and upper limits of the projectile's run, so equal values
    // are refused as well as reversed ones.
    if (!(triggers.projectile.toX > triggers.projectile.fromX)) projectile["toX"].Fail("must be above fromX");

    const JsonNode burst = node["burst"];
    // Sparks and ready-made bursts may both be 0. The upper limits keep one edit of the file from
    // asking for a huge number of objects.
    triggers.burst = {Positive(burst, "duration"),
                      ColorOf(burst["color"]),
                      NonNegative(burst, "ringStartRadius"),
                      Positive(burst, "ringEndRadius"),
                      Count(burst, "sparkCount", 0, kMaxSparkCount),
                      NonNegative(burst, "sparkDistance"),
                      Positive(burst, "sparkSize"),
                      Count(burst, "prewarm", 0, kMaxPrewarm)};

    const JsonNode floating = node["floatingText"];
    FloatingContent& text = triggers.floating;
    text.text = floating.GetString("text");
    text.color = ColorOf(floating["color"]);
    text.offset = Point(floating["offset"]);
    text.style.fontSize = FontSize(floating, "fontSize");
    text.style.width = Positive(floating, "width");
    text.style.height = Positive(floating, "height");
    text.style.punch = NonNegative(floating, "punch");
    text.style.punchDuration = Positive(floating, "punchDuration");
    // Plain Number, because a rise may have either sign; the durations around it must be above 0.
    text.style.rise = Number(floating, "rise");
    text.style.riseDuration = Positive(floating, "riseDuration");
  }

  void ReadTweens(const JsonNode& node) const {
    TweensContent& tweens = content.tweens;
    const JsonNode items = node["items"];
    tweens.itemsY = Number(items, "y");
    tweens.itemSize = Positive(items, "size");
    tweens.captionGap = NonNegative(items, "captionGap");
    tweens.captionHeight = Positive(items, "captionHeight");

    const JsonNode pulse = node["pulse"];
    // The pulse object doubles as a captioned item and as the holder of the scale and timing
    // fields that follow.
    tweens.pulse = ReadItem(pulse, true);
    tweens.minScale = Positive(pulse, "minScale");
    tweens.maxScale = Positive(pulse, "maxScale");
    tweens.halfPeriod = Positive(pulse, "halfPeriod");
    tweens.punchTarget = ReadItem(node["punchTarget"], true);

    const JsonNode slides = node["slides"];
    tweens.slidesCaption = slides.GetString("caption");
    tweens.slidesColor = ColorOf(slides["color"]);
    tweens.slideDelay = Positive(slides, "delay");
    tweens.slideDelayAfterLast = NonNegative(slides, "delayAfterLast");
    for (const JsonNode& sprite : slides["sprites"].Items()) tweens.slides.push_back(reader.SpriteOf(sprite));
    // The scene shows the first slide as soon as it is built, so there must be one.
    if (tweens.slides.empty()) slides["sprites"].Fail("expected at least one sprite");

    tweens.speedLabel = ReadLabel(node["speedLabel"]);
    const JsonNode slider = node["slider"];
    // The three slider values only get the common bound here, because their real limits depend on
    // one another and are checked below.
    tweens.slider = {Rect(slider["rect"]),         Positive(slider, "handleSize"),
                     Number(slider, "min"),        Number(slider, "max"),
                     Number(slider, "value"),      ColorOf(slider["trackColor"]),
                     ColorOf(slider["fillColor"]), ColorOf(slider["handleColor"])};
    if (!(tweens.slider.min > 0.0f)) slider["min"].Fail("must be above 0: it divides the pulse time");
    if (!(tweens.slider.max > tweens.slider.min)) slider["max"].Fail("must be above min");
    // Both ends are allowed: with a range of 0.5 to 3, the values 0.5 and 3 pass and 4 fails.
    if (tweens.slider.value < tweens.slider.min || tweens.slider.value > tweens.slider.max)
      slider["value"].Fail("must lie between min and max");

    tweens.fillLabel = ReadLabel(node["fillLabel"]);
    const JsonNode fill = node["fill"];
    tweens.fillRect = Rect(fill["rect"]);
    tweens.fillColor = ColorOf(fill["color"]);
    tweens.fillBackground = ColorOf(fill["backgroundColor"]);
    tweens.fillSeconds = Positive(fill, "seconds");

    const JsonNode button = node["button"];
    tweens.button = ReadLabel(button);
    tweens.buttonRadius = NonNegative(button, "radius");
    tweens.buttonColor = ColorOf(button["color"]);
    tweens.buttonLabel = ColorOf(button["labelColor"]);

    const JsonNode feedback = node["feedback"];
    tweens.punch = NonNegative(feedback, "punch");
    tweens.punchDuration = Positive(feedback, "punchDuration");
    tweens.flashColor = ColorOf(feedback["flashColor"]);
    tweens.flashDuration = Positive(feedback, "flashDuration");
    tweens.clip = reader.ClipOf(feedback["clip"]);
    tweens.volume = Fraction(feedback, "volume");
  }

  void ReadLayout(const JsonNode& node) const {
    const JsonNode cards = node["cards"];
    CardsContent& c = content.cards;
    // Sets the single values and an empty list in one go; the loop then appends the cards. The
    // rows below are filled in the same way.
    c = {Rect(cards["rect"]),
         NonNegative(cards, "spacing"),
         NonNegative(cards, "radius"),
         Positive(cards, "iconSize"),
         NonNegative(cards, "iconTop"),
         NonNegative(cards, "captionBottom"),
         Positive(cards, "captionHeight"),
         {}};
    for (const JsonNode& item : cards["items"].Items()) c.items.push_back(ReadItem(item, true));

    const JsonNode rows = node["rows"];
    RowsContent& r = content.rows;
    r = {Rect(rows["rect"]),
         NonNegative(rows, "spacing"),
         NonNegative(rows, "radius"),
         Positive(rows, "iconSize"),
         NonNegative(rows, "inset"),
         NonNegative(rows, "textLeft"),
         {}};
    for (const JsonNode& item : rows["items"].Items()) {
      r.items.push_back({reader.SpriteOf(item["sprite"]), ColorOf(item["color"]), item.GetString("name"),
                         item.GetString("value")});
    }
  }

  // Runs top down and stops at the first failure, so one error is reported per attempt. Sections
  // may be moved only as long as the palette stays ahead of every colour and the tabs ahead of the
  // panels.
  void Read(const JsonNode& root) const {
    if (!root.raw().is_object()) root.Fail("expected an object");
    content.orthographicSize = Positive(root["camera"], "orthographicSize");
    content.frameRate = Count(root, "frameRate", 1, kMaxFrameRate);
    reader.ReadPalette(root["palette"], content.palette);

    const JsonNode fonts = root["fontSizes"];
    // All ten sizes are floats, so their order here must match the declaration of FontSizes.
    content.fonts = {FontSize(fonts, "title"), FontSize(fonts, "subtitle"), FontSize(fonts, "coin"),
                     FontSize(fonts, "tab"),   FontSize(fonts, "info"),     FontSize(fonts, "panelTitle"),
                     FontSize(fonts, "hint"),  FontSize(fonts, "caption"),  FontSize(fonts, "body"),
                     FontSize(fonts, "button")};

    ReadHeader(root["header"]);
    ReadTabs(root["tabs"]);
    ReadPanels(root["panels"]);
    const JsonNode atlas = root["atlas"];
    content.basicRow = ReadRow(atlas["basic"], true);
    content.glyphRow = ReadRow(atlas["glyphs"], false);
    ReadTrails(root["trails"]);
    ReadLaser(root["laser"]);
    ReadTriggers(root["triggers"]);
    ReadTweens(root["tweens"]);
    ReadLayout(root["layout"]);
    const JsonNode music = root["music"];
    content.music = reader.ClipOf(music["clip"]);
    content.musicVolume = Fraction(music, "volume");
  }
};

}  // namespace

// Content is returned only when every section has passed, so a caller never receives a partly
// filled one.
Content LoadShowcaseContent(const std::filesystem::path& file, const engine::SpriteAtlas* atlas,
                            const engine::ClipLibrary* clips) {
  const nlohmann::json json = engine::LoadJsonFile(file);
  // The braces zero the plain numbers, so no field is indeterminate while the sections are being
  // read.
  Content content{};
  const Reader reader(atlas, clips);
  // The reader, the parsed JSON and the content are locals that live until the return, longer than
  // the temporary loader that refers to them.
  ContentLoader{reader, content}.Read(JsonNode(json, file.string()));
  return content;
}

}  // namespace Kelvora::Showcase
