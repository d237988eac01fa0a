/*
 * Runs the showcase scene without a window and judges it from outside. ShowcaseWorld sets up the
 * subsystems and registers the scenes, and its Load builds the showcase. The tests then find
 * objects by name, step frames, send touches, and read back colours, scales, texts, voices and the
 * log. The lookups throw on a missing object or component, so a renamed one fails the test with
 * its name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/BurstEffect.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlasBuilder.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/storage/ContentFiles.h"
#include "engine/storage/JsonReader.h"
#include "engine/ui/FillBar.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycaster.h"
#include "game/scenes/Scenes.h"
#include "game/ui/CustomFloatingText.h"
#include "tests/support/ContentFaults.h"
#include "tests/support/TestWorld.h"
#include "tools/ToolScenes.h"
#include "tools/showcase/ShowcaseScene.h"

namespace {

using engine::Color;
using engine::GameObject;

// Checks the object before its children, so a parent wins over a descendant of the same name. Null
// lets Find go on to the next root.
GameObject* FindIn(GameObject& object, std::string_view name) {
  if (object.name() == name) return &object;
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    if (GameObject* found = FindIn(object.GetChild(i), name)) return found;
  }
  return nullptr;
}

// The first object of that name in the scene, depth first.
GameObject& Find(engine::Scene& scene, std::string_view name) {
  for (std::size_t i = 0; i < scene.rootCount(); ++i) {
    if (GameObject* found = FindIn(scene.GetRoot(i), name)) return *found;
  }
  throw std::runtime_error("no object named " + std::string(name));
}

// Only the first object of that name is asked: if it lacks the component this throws, even when a
// later namesake has one.
template <class T>
T& Get(engine::Scene& scene, std::string_view name) {
  T* component = Find(scene, name).GetComponent<T>();
  if (component == nullptr) throw std::runtime_error("no such component on " + std::string(name));
  return *component;
}

// The result is in canvas units, so taps on it must pass TouchSpace::Canvas. The object must carry
// a RectTransform. A rect at x 40 that is 100 wide gives x 90.
engine::Vec2 Centre(GameObject& object) {
  const engine::CanvasRect rect = object.GetComponent<engine::ui::RectTransform>()->canvasRect();
  return {rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f};
}

// Alpha is left out, so a change of opacity alone does not count as light.
float Brightness(Color color) {
  return color.r + color.g + color.b;
}

// Sees only what plays at this moment, so a short sound has to be asked for after every step.
bool VoicePlaying(const engine::AudioSystem& audio, std::string_view clip) {
  const std::vector<engine::AudioVoice> voices = audio.PlayingVoices();
  return std::any_of(voices.begin(), voices.end(), [clip](const engine::AudioVoice& voice) {
    return voice.clip && voice.clip->name == clip;
  });
}

// Joins the captured entries one per line, so that a failed log check shows what was logged.
std::string LogText(const engine::LogCapture& log) {
  std::string text;
  for (const engine::LogEntry& entry : log.Entries()) text += entry.text + "\n";
  return text;
}

// A world set up like the application's (renderer with the sprite atlas, touch input, interface
// raycaster, audio) with physics added, as the showcase needs it.
struct ShowcaseWorld {
  // Members are built in this order and destroyed in reverse: the log exists before the world and
  // outlives it, and the input script needs the world to be there.
  engine::LogCapture log;
  kelvora_test::TestWorld test;
  engine::InputScript input{test.world()};
  // Borrowed pointers, filled in by the constructor; the world's subsystems own what they point
  // to.
  engine::HeadlessRenderBackend* backend = nullptr;
  engine::AudioSystem* audio = nullptr;

  ShowcaseWorld() {
    engine::World& world = test.world();
    auto output = std::make_unique<engine::HeadlessRenderBackend>(engine::PixelSize{540, 960});
    // Taken before the move, after which `output` is empty.
    backend = output.get();
    auto& renderer = world.AddSubsystem<engine::Renderer>(std::move(output));
    engine::BuildSpriteAtlas(renderer, engine::ContentRoot() / "sprites.json");
    world.AddSubsystem<engine::UiRaycaster>();
    audio = &world.AddSubsystem<engine::AudioSystem>();
    // Added only when the test world has not brought its own.
    if (world.GetSubsystem<engine::PhysicsWorld>() == nullptr) world.AddSubsystem<engine::PhysicsWorld>();
    Kelvora::RegisterScenes(world.scenes());
    Kelvora::RegisterToolScenes(world.scenes());
  }

  // Runs the builder registered under the index at this moment. What the builder throws comes out
  // here, which the bad content test relies on.
  engine::Scene& Load() { return test.world().scenes().LoadScene(Kelvora::kShowcaseSceneIndex); }
};

// Nothing is touched here. The effects are brief, so the loop gathers flags and extremes frame by
// frame and the checks follow afterwards.
TEST(ShowcaseScene, RunsEveryDemoAndTheTriggerContactsLightBurstSoundAndFloat) {
  ShowcaseWorld showcase;
  engine::Scene& scene = showcase.Load();
  auto& ring = Get<engine::SpriteRenderer>(scene, "Sensor");
  // Read before the first step, so it is the unlit colour that later brightness and the fade back
  // are measured against.
  const Color rest = ring.color();
  GameObject& floatingTexts = Find(scene, "Floating Texts");
  auto& pulse = Find(scene, "Pulse").transform();
  auto& bar = Get<engine::ui::FillBar>(scene, "Fill Bar");
  auto& beam = Get<engine::LineRenderer>(scene, "Core");
  auto& drone = Find(scene, "Drone 1").transform();
  const engine::Vec3 droneStart = drone.position();

  int litFrames = 0;
  bool floatedPlusOne = false;
  bool hitSounded = false;
  bool burstPlayed = false;
  // Each low starts high and each high starts low, so the first frame replaces them with real
  // values.
  float pulseLow = 10.0f, pulseHigh = 0.0f, fillLow = 1.0f, fillHigh = 0.0f;
  // Holds distinct widths only: a beam that never changed would leave a single entry.
  std::set<float> beamWidths;
  constexpr int kFrames = 600;
  for (int frame = 0; frame < kFrames; ++frame) {
    showcase.test.Step();
    // The margin applies to the sum of three channels: with a rest sum of 1.5, a frame counts as
    // lit above 1.6.
    if (Brightness(ring.color()) > Brightness(rest) + 0.1f) ++litFrames;
    for (auto* text : floatingTexts.GetComponentsInChildren<Kelvora::CustomFloatingText>())
      floatedPlusOne |= text->text && text->text->text == "+1";
    hitSounded |= VoicePlaying(*showcase.audio, "hit");
    for (std::size_t i = 0; i < scene.rootCount(); ++i) {
      const auto* burst = scene.GetRoot(i).GetComponent<engine::BurstEffect>();
      burstPlayed |= burst != nullptr && burst->isPlaying();
    }
    pulseLow = std::min(pulseLow, pulse.localScale().x);
    pulseHigh = std::max(pulseHigh, pulse.localScale().x);
    fillLow = std::min(fillLow, bar.fill());
    fillHigh = std::max(fillHigh, bar.fill());
    beamWidths.insert(beam.startWidth);
  }

  // Must come before StepUntil below, which runs further frames.
  EXPECT_EQ(showcase.backend->frameCount(), kFrames) << "every frame was drawn";
  EXPECT_GT(litFrames, 0) << "a contact lights the sensor";
  EXPECT_LT(litFrames, kFrames / 2) << "the light fades back between contacts";
  // The comparison is exact, so the fade has to end on the very colour it started from, within 120
  // more frames.
  EXPECT_GT(showcase.test.StepUntil([&] { return ring.color() == rest; }, 120), 0) << "it fades back fully";
  EXPECT_TRUE(floatedPlusOne);
  EXPECT_TRUE(hitSounded);
  EXPECT_TRUE(burstPlayed);

  // The number follows the last space: a text ending in " 12" gives 12. It is read after the extra
  // frames, so contacts made during those count too.
  const std::string counter = Get<engine::ui::Text>(scene, "Triggers Hint").text;
  const int contacts = std::stoi(counter.substr(counter.find_last_of(' ') + 1));
  EXPECT_GE(contacts, 3) << counter;
  int burstObjects = 0;
  // The persistent scene is searched as well, so that bursts kept outside the showcase are
  // counted. With 12 contacts, one new object for each would give at least 12 and fail the check.
  for (engine::Scene* each : {&scene, &showcase.test.world().scenes().persistentScene()}) {
    for (std::size_t i = 0; i < each->rootCount(); ++i)
      burstObjects +=
          static_cast<int>(each->GetRoot(i).GetComponentsInChildren<engine::BurstEffect>(true).size());
  }
  EXPECT_LT(burstObjects, contacts) << "bursts come back to the pool and are reused";

  EXPECT_LT(pulseLow, pulseHigh) << "the pulse breathes";
  // The margins of 0.05 allow for frames that do not land exactly on empty or full.
  EXPECT_LT(fillLow, 0.05f);
  EXPECT_GT(fillHigh, 0.95f) << "the bar fills and empties";
  EXPECT_GT(beamWidths.size(), 10u) << "the laser flickers";
  EXPECT_GT(engine::Vec3::Distance(drone.position(), droneStart), 0.0f);
  EXPECT_GT(Get<engine::TrailRenderer>(scene, "Drone 1").positionCount(), 2u);
  EXPECT_TRUE(VoicePlaying(*showcase.audio, "music_loop"));

  EXPECT_EQ(showcase.log.CountLevel(engine::LogLevel::Error), 0) << LogText(showcase.log);
  EXPECT_EQ(showcase.log.CountLevel(engine::LogLevel::Warning), 0) << LogText(showcase.log);
}

TEST(ShowcaseScene, TabsButtonAndSliderAnswerTouches) {
  ShowcaseWorld showcase;
  engine::Scene& scene = showcase.Load();
  // One frame runs first, so the starting texts and colours are read from a scene that has already
  // updated.
  showcase.test.Step();

  // The second tab highlights the panels that belong to it and describes them.
  auto& info = Get<engine::ui::Text>(scene, "Tab Info");
  auto& atlasTitle = Get<engine::ui::Text>(scene, "Atlas Title");
  auto& tweensTitle = Get<engine::ui::Text>(scene, "Tweens Title");
  const std::string firstInfo = info.text;
  const Color highlighted = atlasTitle.color();
  const Color plain = tweensTitle.color();
  // If both titles had the same colour, the swap checked below would prove nothing.
  ASSERT_NE(highlighted, plain);
  showcase.input.Tap(0, Centre(Find(scene, "Tabs").GetChild(1)), engine::TouchSpace::Canvas);
  showcase.test.Step(3);
  EXPECT_NE(info.text, firstInfo);
  EXPECT_FALSE(info.text.empty());
  EXPECT_EQ(tweensTitle.color(), highlighted);
  EXPECT_EQ(atlasTitle.color(), plain);

  // The button plays the feedback: a chime, a punch that ends at the starting scale and a flash
  // that ends at the starting colour.
  GameObject& target = Find(scene, "Feedback Target");
  auto& targetSprite = *target.GetComponent<engine::SpriteRenderer>();
  const Color targetColor = targetSprite.color();
  showcase.input.Tap(0, Centre(Find(scene, "Play Feedback")), engine::TouchSpace::Canvas);
  bool chimed = false;
  float largest = 0.0f;
  bool flashed = false;
  // The punch and the flash must both be over within these 120 frames, because the scale and
  // colour are compared exactly afterwards.
  for (int frame = 0; frame < 120; ++frame) {
    showcase.test.Step();
    chimed |= VoicePlaying(*showcase.audio, "merge");
    largest = std::max(largest, target.transform().localScale().x);
    flashed |= targetSprite.color() != targetColor;
  }
  EXPECT_TRUE(chimed);
  EXPECT_GT(largest, 1.0f);
  EXPECT_EQ(target.transform().localScale(), (engine::Vec3{1.0f, 1.0f, 1.0f}));
  EXPECT_TRUE(flashed);
  EXPECT_EQ(targetSprite.color(), targetColor);

  // Dragging the slider to its right end sets the pulse speed to the slider's maximum.
  GameObject& sliderObject = Find(scene, "Speed Slider");
  auto& slider = *sliderObject.GetComponent<engine::ui::Slider>();
  const engine::CanvasRect track = sliderObject.GetComponent<engine::ui::RectTransform>()->canvasRect();
  const float y = track.y + track.height / 2.0f;
  // Presses 2 units inside the left edge and lets go 40 past the right one, so the value must also
  // stop at the maximum. A track from 100 to 400 is dragged from 102 to 440.
  showcase.input.Drag(0, {track.x + 2.0f, y}, {track.x + track.width + 40.0f, y}, 6,
                      engine::TouchSpace::Canvas);
  showcase.test.Step(10);
  EXPECT_EQ(slider.value(), slider.maxValue());
  EXPECT_EQ(Get<engine::ui::Text>(scene, "Speed Value").text, fmt::format("{:.1f}\u00D7", slider.maxValue()));

  EXPECT_EQ(showcase.log.CountLevel(engine::LogLevel::Error), 0) << LogText(showcase.log);
  EXPECT_EQ(showcase.log.CountLevel(engine::LogLevel::Warning), 0) << LogText(showcase.log);
}

// The pointer serves twice: it picks the field to change and is the path the error must report.
struct BadContentCase {
  const char* pointer;
  nlohmann::json value;  // null removes the field
  const char* problem;   // part of the message
};

// Each case spoils one field of the shipped content, so the error can be traced to that field
// alone.
TEST(ShowcaseScene, BadContentStopsTheBuildNamingFileAndField) {
  const nlohmann::json good = engine::LoadJsonFile(Kelvora::ShowcaseFile());
  // Several limits are tried one step beyond: 201 against 200, 65 against 64, 1001 against 1000.
  const BadContentCase cases[] = {
      {"/tabs/options", nullptr, "missing field"},
      {"/palette/accent", "#12", "#RRGGBB"},
      {"/panels/atlas/rect", {40, 348, -5, 392}, "above 0"},
      {"/atlas/basic/items/0/sprite", "glyph_nope", "not in the atlas"},
      {"/triggers/sensor/clip", "boom", "not in the audio library"},
      {"/tweens/pulse/color", "nocolour", "palette"},
      {"/tweens/slider/value", 9, "between min and max"},
      {"/laser/flicker/amount", "strong", "a number"},
      // Bounds: a font of a billion units once took all the memory.
      {"/fontSizes/body", 1e9, "must lie between -10000 and 10000"},
      {"/fontSizes/title", 500, "must be at most 200"},
      {"/triggers/floatingText/fontSize", 201, "must be at most 200"},
      {"/triggers/burst/sparkCount", 2147483647, "must be at most 256"},
      {"/triggers/burst/prewarm", 65, "must be at most 64"},
      {"/frameRate", 1001, "must be at most 1000"},
      {"/panels/atlas/rect/2", 1e30, "must lie between -10000 and 10000"},
      {"/trails/drones/0/speed", -3.4e38, "must lie between -10000 and 10000"},
      {"/trails/trail/time", 1e5, "must lie between -10000 and 10000"},
  };
  for (const BadContentCase& c : cases) {
    SCOPED_TRACE(c.pointer);
    // A null value stands for a field left out.
    const nlohmann::json bad =
        kelvora_test::WithField(good, c.pointer, c.value.is_null() ? std::nullopt : std::optional(c.value));
    kelvora_test::TempDir folder;
    const std::filesystem::path file = folder.path() / "showcase.json";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // scene reads it.
    std::ofstream(file) << bad.dump(2);

    ShowcaseWorld showcase;  // the atlas comes from the shipped content
    // Takes the place of the builder registered by ShowcaseWorld under the same index. It holds
    // `file` by reference, which works because `file` outlives the world.
    showcase.test.world().scenes().RegisterScene(
        Kelvora::kShowcaseSceneIndex, "ShowcaseScene",
        [&file](engine::Scene& scene) { Kelvora::BuildShowcaseScene(scene, file); });
    try {
      showcase.Load();
      ADD_FAILURE() << "the scene was built";
    } catch (const engine::ContentError& error) {
      EXPECT_EQ(error.file(), file.string());
      EXPECT_EQ(error.path(), c.pointer);
      EXPECT_NE(error.problem().find(c.problem), std::string::npos) << error.what();
    }
    // The scene itself is still there after the throw, but it must be empty: content has to be
    // checked before the first object is created.
    const engine::Scene* scene =
        showcase.test.world().scenes().FindByBuildIndex(Kelvora::kShowcaseSceneIndex);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->rootCount(), 0u) << "nothing is made from a bad file";
  }
}

}  // namespace
