#include "engine/input/Keyboard.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::InputScript;
using engine::Key;
using engine::Keyboard;

// What a component sees of one key in each frame's Update: 'd' went down, 'u' went up, 'h' held;
// "-" for nothing at all.
class KeyWatcher : public engine::Component {
 public:
  explicit KeyWatcher(Key key) : key_(key) {}
  void Update() override {
    const Keyboard& keyboard = *world().GetSubsystem<Keyboard>();
    std::string seen;
    if (keyboard.GetKeyDown(key_)) seen += 'd';
    if (keyboard.GetKeyUp(key_)) seen += 'u';
    if (keyboard.GetKey(key_)) seen += 'h';
    frames.push_back(seen.empty() ? "-" : seen);
  }
  std::vector<std::string> frames;

 private:
  Key key_;
};

TEST(Keyboard, KeysArriveAtTheirFrameAndAPressIsSeenForOneFrame) {
  struct Case {
    const char* name;
    std::function<void(InputScript&)> script;
    std::vector<std::string> frames;  // from frame 1 on
  };
  const Key plus = Key::KeypadPlus;
  const Case cases[] = {
      {"press held for a frame", [&](InputScript& s) { s.Press(plus); }, {"dh", "u", "-"}},
      {"down and up in one frame", [&](InputScript& s) { s.Press(plus, 0); }, {"du", "-"}},
      {"held over frames",
       [&](InputScript& s) { s.KeyDown(plus).Wait(2).KeyUp(plus); },
       {"dh", "h", "u", "-"}},
      {"scheduled for frame 3", [&](InputScript& s) { s.At(3).Press(plus); }, {"-", "-", "dh", "u", "-"}},
      // Down again while held is a repeat, not a new press; up while not held is nothing.
      {"repeat while held",
       [&](InputScript& s) {
         s.KeyDown(plus).Wait(1).KeyDown(plus).KeyDown(plus).Wait(1).KeyUp(plus).KeyUp(plus);
       },
       {"dh", "h", "u", "-"}},
      {"release never pressed", [&](InputScript& s) { s.KeyUp(plus); }, {"-", "-"}},
      {"press, release and press again in one frame",
       [&](InputScript& s) { s.KeyDown(plus).KeyUp(plus).KeyDown(plus).Wait(1).KeyUp(plus); },
       {"duh", "u", "-"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kelvora_test::TestWorld test;
    InputScript script(test.world());
    auto& watcher = test.CreateObject("Watcher").AddComponent<KeyWatcher>(plus);
    c.script(script);
    test.Step(static_cast<int>(c.frames.size()));
    EXPECT_EQ(watcher.frames, c.frames);
    EXPECT_EQ(script.keyboard().pendingCount(), 0u);
  }
}

TEST(Keyboard, KeysAreIndependentAndLateEventsGoToTheNextFrame) {
  kelvora_test::TestWorld test;
  InputScript script(test.world());
  Keyboard& keyboard = script.keyboard();
  EXPECT_EQ(test.world().GetSubsystem<Keyboard>(), &keyboard);
  InputScript second(test.world());
  EXPECT_EQ(&second.keyboard(), &keyboard) << "one keyboard input per world";

  script.KeyDown(Key::KeypadMinus).Wait(1).Press(Key::KeypadPlus);
  test.Step(2);
  EXPECT_TRUE(keyboard.GetKey(Key::KeypadMinus));
  EXPECT_FALSE(keyboard.GetKeyDown(Key::KeypadMinus)) << "held from the frame before";
  EXPECT_TRUE(keyboard.GetKeyDown(Key::KeypadPlus));
  EXPECT_FALSE(keyboard.GetKey(Key::Escape));

  // Queued for a frame that has begun already, or for no frame in particular: the next one.
  keyboard.Queue({engine::KeyPhase::Up, Key::KeypadMinus}, 1);
  keyboard.Queue({engine::KeyPhase::Down, Key::Escape});
  EXPECT_EQ(keyboard.pendingCount(), 3u);  // the scripted release of plus is still waiting
  test.Step();
  EXPECT_TRUE(keyboard.GetKeyUp(Key::KeypadMinus));
  EXPECT_TRUE(keyboard.GetKeyUp(Key::KeypadPlus));
  EXPECT_TRUE(keyboard.GetKeyDown(Key::Escape));
  EXPECT_FALSE(keyboard.GetKey(Key::KeypadMinus));
  EXPECT_EQ(keyboard.pendingCount(), 0u);
}

// Each event is reported as it is delivered, with its frame and as it was queued, also a release
// of a key not held; an event queued by a listener goes to the next frame.
TEST(Keyboard, DeliveredEventsCarryTheirFrame) {
  kelvora_test::TestWorld test;
  InputScript script(test.world());
  Keyboard& keyboard = script.keyboard();
  std::vector<std::pair<engine::KeyEvent, int>> delivered;
  keyboard.delivered().Add([&](const engine::KeyEvent& event) {
    delivered.emplace_back(event, test.time().frameCount());
    if (event.key == Key::KeypadMinus) keyboard.Queue({engine::KeyPhase::Down, Key::Escape});
  });
  script.At(2).KeyUp(Key::KeypadPlus).Press(Key::KeypadMinus, 0).Wait(2).Press(Key::KeypadPlus);
  test.Step(6);

  const std::vector<std::pair<engine::KeyPhase, Key>> events{
      {engine::KeyPhase::Up, Key::KeypadPlus},  {engine::KeyPhase::Down, Key::KeypadMinus},
      {engine::KeyPhase::Up, Key::KeypadMinus}, {engine::KeyPhase::Down, Key::Escape},
      {engine::KeyPhase::Down, Key::Escape},    {engine::KeyPhase::Down, Key::KeypadPlus},
      {engine::KeyPhase::Up, Key::KeypadPlus},
  };
  const int frames[] = {2, 2, 2, 3, 3, 4, 5};
  ASSERT_EQ(delivered.size(), events.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(delivered[i].first.phase, events[i].first) << i;
    EXPECT_EQ(delivered[i].first.key, events[i].second) << i;
    EXPECT_EQ(delivered[i].second, frames[i]) << i;
  }
  EXPECT_TRUE(keyboard.GetKey(Key::Escape));
}

}  // namespace
