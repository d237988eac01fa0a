#include <gtest/gtest.h>

#define SDL_MAIN_HANDLED
#include <SDL2/SDL.h>
#include <signal.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Touch.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SdlEventSink.h"
#include "engine/platform/SdlRenderBackend.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenRect.h"

namespace {

using engine::Application;
using engine::ApplicationOptions;
using engine::Color;
using engine::World;

// Runs `action` in its Update on the frames listed (1 = first frame), and counts frames.
class FrameScript : public engine::Component {
 public:
  FrameScript(std::vector<int> frames, std::function<void()> action)
      : frames_(std::move(frames)), action_(std::move(action)) {}
  void Update() override {
    ++updates;
    for (int frame : frames_) {
      if (frame == updates) action_();
    }
  }
  int updates = 0;

 private:
  std::vector<int> frames_;
  std::function<void()> action_;
};

ApplicationOptions Headless() {
  ApplicationOptions options;
  options.headless = true;
  return options;
}

FrameScript& AddScript(Application& app, std::vector<int> frames, std::function<void()> action) {
  engine::Scene& scene = app.world().scenes().CreateScene("Test");
  return scene.CreateObject("Script").AddComponent<FrameScript>(std::move(frames), std::move(action));
}

// A frame clock that starts at 0 and moves on by the given lengths in turn, one a reading (the
// run reads it once before its first frame and once at the start of each).
std::function<double()> SteppedClock(std::vector<double> lengths) {
  struct State {
    std::vector<double> lengths;
    std::size_t next = 0;
    double now = 0.0;
    bool started = false;
  };
  auto state = std::make_shared<State>(State{std::move(lengths)});
  return [state] {
    if (state->started) state->now += state->lengths[state->next++ % state->lengths.size()];
    state->started = true;
    return state->now;
  };
}

int HeadlessFrames(Application& app) {
  auto* backend = dynamic_cast<engine::HeadlessRenderBackend*>(&app.renderer().backend());
  return backend == nullptr ? -1 : backend->frameCount();
}

void (*CurrentHandler(int signal))(int) {
  struct sigaction current {};
  sigaction(signal, nullptr, &current);
  return current.sa_handler;
}

TEST(Application, HeadlessRunsFixedFramesAndNotifiesQuittingOnce) {
  Application app(Headless());
  std::string error;
  ASSERT_TRUE(app.Open(error)) << error;
  EXPECT_FALSE(app.hasWindow());
  EXPECT_EQ(error, "");

  int quitting = 0;
  app.world().applicationQuitting().Add([&] { ++quitting; });
  FrameScript& script = AddScript(app, {}, [] {});

  EXPECT_EQ(app.Run(120), 0);
  EXPECT_EQ(app.framesRun(), 120);
  EXPECT_EQ(script.updates, 120);
  EXPECT_EQ(quitting, 1);
  // Simulated wall clock, advanced by the fixed step: two seconds, however fast the machine.
  EXPECT_NEAR(app.world().time().realtimeSinceStartup(), 2.0, 1e-4);
  EXPECT_NEAR(app.world().time().unscaledDeltaTime(), 1.0f / 60.0f, 1e-6f);

  // The headless backend saw every frame, sized like the window would have been.
  auto* backend = dynamic_cast<engine::HeadlessRenderBackend*>(&app.renderer().backend());
  ASSERT_NE(backend, nullptr);
  EXPECT_EQ(backend->frameCount(), 120);
  EXPECT_EQ(backend->outputSize(), (engine::PixelSize{540, 960}));
  // Without a window there are no key events, but scripts still have a keyboard to press.
  EXPECT_NE(app.world().GetSubsystem<engine::Keyboard>(), nullptr);

  // A quit requested by the game ends an unbounded run after that frame.
  Application stopping(Headless());
  int stoppingQuits = 0;
  stopping.world().applicationQuitting().Add([&] { ++stoppingQuits; });
  FrameScript& stopper = AddScript(stopping, {7}, [&] { stopping.world().RequestQuit(); });
  EXPECT_EQ(stopping.Run(), 0);
  EXPECT_EQ(stopper.updates, 7);
  EXPECT_EQ(stopping.framesRun(), 7);
  EXPECT_EQ(stoppingQuits, 1);
}

// Timed like a window, by frame lengths of any rate, the world makes one 1/60 s step for each
// sixtieth of a second of real time (times the speed), to the same bits as a plain run of as
// many steps; each frame draws once, whether it stepped or not.
TEST(Application, WindowTimingMakesTheSameStepsAsAFixedRunAtAnyFrameRate) {
  struct Case {
    const char* name;
    std::vector<double> lengths;
    int frames;
    int stepsPerFrame;
    int playbackRate;
    int steps;
  };
  const std::vector<double> jittered{1.0 / 60.0 + 0.004, 1.0 / 60.0 - 0.006, 1.0 / 60.0 + 0.0075,
                                     1.0 / 60.0 - 0.0055};
  const Case cases[] = {
      {"60 Hz", {1.0 / 60.0}, 120, 1, 1, 120},
      {"30 Hz", {1.0 / 30.0}, 60, 1, 1, 120},
      {"144 Hz", {1.0 / 144.0}, 288, 1, 1, 120},
      {"jittered", jittered, 120, 1, 1, 120},
      // Half a second's hitch makes four steps, not thirty: the rest is dropped.
      {"hitch", {1.0 / 60.0, 1.0 / 60.0, 0.5, 1.0 / 60.0}, 8, 1, 1, 2 + 4 + 1 + 1 + 1 + 4 + 1},
      {"battle at 2x, replay at 2x, 30 Hz", {1.0 / 30.0}, 30, 2, 2, 240},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ApplicationOptions options = Headless();
    options.frameClock = SteppedClock(c.lengths);
    Application timed(options);
    timed.world().SetStepsPerFrame(c.stepsPerFrame);
    timed.world().SetPlaybackRate(c.playbackRate);
    FrameScript& timedScript = AddScript(timed, {}, [] {});
    ASSERT_EQ(timed.Run(c.frames), 0);
    EXPECT_EQ(timed.framesRun(), c.frames);
    EXPECT_EQ(HeadlessFrames(timed), c.frames);

    Application plain(Headless());
    AddScript(plain, {}, [] {});
    ASSERT_EQ(plain.Run(c.steps), 0);
    const engine::Time& expected = plain.world().time();
    const engine::Time& time = timed.world().time();
    EXPECT_EQ(time.frameCount(), c.steps);
    EXPECT_EQ(timedScript.updates, c.steps);
    EXPECT_EQ(time.timePrecise(), expected.timePrecise());
    EXPECT_EQ(time.unscaledTimePrecise(), expected.unscaledTimePrecise());
    EXPECT_EQ(time.realtimeSinceStartup(), expected.realtimeSinceStartup());
    EXPECT_NEAR(time.realtimeSinceStartup(), c.steps / 60.0, 1e-4);
  }
}

// A paused world is drawn every frame but not stepped: its clock and input stand still, and the
// real time spent paused is not owed afterwards. A pause set during a step ends that frame's
// steps; the rate multiplies the steps of a plain headless frame too.
TEST(Application, PausedFramesDrawWithoutStepping) {
  ApplicationOptions options = Headless();
  Application* running = nullptr;
  int reading = 0;  // 1 at the run's start, then one a frame
  double now = 0.0;
  std::vector<int> pausedAt;
  options.frameClock = [&] {
    ++reading;
    World& world = running->world();
    if (world.playbackPaused()) {
      pausedAt.push_back(world.time().frameCount());
      if (reading == 4)
        world.GetSubsystem<engine::Touch>()->Queue({engine::TouchPhase::Down, 0, {1.0f, 1.0f}});
      if (reading == 7) world.SetPlaybackPaused(false);  // the watcher resumes at frame 6
    }
    // Paused frames last a second each.
    if (reading > 1) now += running->world().playbackPaused() ? 1.0 : 1.0 / 30.0;
    return now;
  };
  Application app(options);
  running = &app;
  FrameScript& script = AddScript(app, {3}, [&] { app.world().SetPlaybackPaused(true); });
  int touchedAt = 0;
  app.world().GetSubsystem<engine::Touch>()->delivered().Add(
      [&](const engine::TouchEvent&) { touchedAt = app.world().time().frameCount(); });

  ASSERT_EQ(app.Run(7), 0);
  // Two steps a frame; step 3 pauses before step 4; frames 3 to 5 stand still; 6 and 7 step two.
  EXPECT_EQ((std::vector<int>{3, 3, 3, 3}), pausedAt);
  EXPECT_EQ(script.updates, 7);
  EXPECT_EQ(app.world().time().frameCount(), 7);
  EXPECT_EQ(touchedAt, 4);
  EXPECT_EQ(HeadlessFrames(app), 7);
  EXPECT_NEAR(app.world().time().realtimeSinceStartup(), 7.0 / 60.0, 1e-6);

  Application fast(Headless());
  fast.world().SetStepsPerFrame(3);
  fast.world().SetPlaybackRate(4);
  ASSERT_EQ(fast.Run(2), 0);
  EXPECT_EQ(fast.world().time().frameCount(), 24);
  EXPECT_EQ(HeadlessFrames(fast), 2);
  fast.world().SetPlaybackPaused(true);
  ASSERT_EQ(fast.Run(3), 0);
  EXPECT_EQ(fast.world().time().frameCount(), 24);
  EXPECT_EQ(HeadlessFrames(fast), 5);
}

TEST(Application, TerminationSignalsReachTheQuitHandler) {
  const auto interruptBefore = CurrentHandler(SIGINT);
  const auto terminateBefore = CurrentHandler(SIGTERM);

  // A handler of the game's own decides; the loop keeps going as long as it does not quit.
  Application app(Headless());
  int requests = 0;
  app.SetQuitRequestHandler([&] { ++requests; });
  AddScript(app, {2}, [] { std::raise(SIGINT); });
  AddScript(app, {5}, [] { std::raise(SIGTERM); });
  EXPECT_EQ(app.Run(10), 0);
  EXPECT_EQ(requests, 2);
  EXPECT_EQ(app.framesRun(), 10);
  EXPECT_FALSE(app.world().quitRequested());

  // The default handler quits: the run ends with the frame that received Ctrl+C.
  Application interrupted(Headless());
  int quitting = 0;
  interrupted.world().applicationQuitting().Add([&] { ++quitting; });
  AddScript(interrupted, {4}, [] { std::raise(SIGINT); });
  EXPECT_EQ(interrupted.Run(), 0);
  EXPECT_EQ(interrupted.framesRun(), 4);
  EXPECT_TRUE(interrupted.world().quitRequested());
  EXPECT_EQ(quitting, 1);

  // An empty handler puts the default back; a signal in the very last frame still counts.
  Application lastFrame(Headless());
  lastFrame.SetQuitRequestHandler([] {});
  lastFrame.SetQuitRequestHandler(nullptr);
  AddScript(lastFrame, {3}, [] { std::raise(SIGTERM); });
  EXPECT_EQ(lastFrame.Run(3), 0);
  EXPECT_TRUE(lastFrame.world().quitRequested());

  // Outside a run the process keeps its own dispositions.
  EXPECT_EQ(CurrentHandler(SIGINT), interruptBefore);
  EXPECT_EQ(CurrentHandler(SIGTERM), terminateBefore);
}

class EventCounter final : public engine::SdlEventSink {
 public:
  void OnSdlEvent(const SDL_Event& event) override {
    if (event.type == SDL_QUIT) ++quits;
    if (event.type == SDL_USEREVENT) ++userEvents;
  }
  int quits = 0;
  int userEvents = 0;
};

void PushEvent(Uint32 type) {
  SDL_Event event{};
  event.type = type;
  SDL_PushEvent(&event);
}

void PushKeyDown(SDL_Scancode scancode) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.scancode = scancode;
  SDL_PushEvent(&event);
}

TEST(Application, WindowOnDummyDriverDrawsLetterboxedRectsAndQuitsOnClose) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  engine::Screen::SetSleepDisabled(false);
  {
    ApplicationOptions options;
    options.windowWidth = 600;  // landscape: bars left and right of the portrait canvas
    options.windowHeight = 480;
    // One step's worth of real time a frame, whatever the machine: a frame is a step.
    options.frameClock = SteppedClock({1.0 / 60.0});
    Application app(options);
    std::string error;
    ASSERT_TRUE(app.Open(error)) << error;
    ASSERT_TRUE(app.hasWindow());

    // With video up the request reaches the display at once.
    engine::Screen::SetSleepDisabled(true);
    EXPECT_TRUE(engine::Screen::SleepDisabled());
    engine::Screen::SetSleepDisabled(false);
    EXPECT_FALSE(engine::Screen::SleepDisabled());

    const Color clear = Color::FromHex(0x102040);
    const Color red = Color::FromHex(0xFF0000);
    const Color green = Color::FromHex(0x00FF00);
    app.renderer().SetClearColor(clear);
    engine::Scene& scene = app.world().scenes().CreateScene("Test");
    // The green rect covers the centre of the red one and is drawn over it.
    scene.CreateObject("Top").AddComponent<engine::ScreenRect>(340.0f, 760.0f, 400.0f, 400.0f, green, 2);
    scene.CreateObject("Bottom").AddComponent<engine::ScreenRect>(0.0f, 0.0f, 1080.0f, 960.0f, red, 1);

    auto* backend = dynamic_cast<engine::SdlRenderBackend*>(&app.renderer().backend());
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->outputSize(), (engine::PixelSize{600, 480}));
    int quitting = 0;
    app.world().applicationQuitting().Add([&] { ++quitting; });
    // A key pressed in the window during one frame is read by the next.
    bool plusDown = false;
    scene.CreateObject("Presser").AddComponent<FrameScript>(std::vector<int>{1},
                                                            [] { PushKeyDown(SDL_SCANCODE_KP_PLUS); });
    scene.CreateObject("Reader").AddComponent<FrameScript>(std::vector<int>{2}, [&] {
      plusDown = app.world().GetSubsystem<engine::Keyboard>()->GetKeyDown(engine::Key::KeypadPlus);
    });
    backend->CaptureNextFrame();
    EXPECT_EQ(app.Run(3), 0);
    EXPECT_EQ(app.framesRun(), 3);
    EXPECT_EQ(quitting, 1);
    EXPECT_TRUE(plusDown);

    ASSERT_TRUE(backend->lastCapture().has_value());
    const engine::FrameCapture& frame = *backend->lastCapture();
    ASSERT_EQ(frame.width, 600);
    ASSERT_EQ(frame.height, 480);
    // Canvas scale 1/4: the canvas spans x 165..435; the red half is the top 240 rows.
    EXPECT_EQ(frame.At(300, 240), green);
    EXPECT_EQ(frame.At(200, 20), red);
    EXPECT_EQ(frame.At(200, 400), clear);
    EXPECT_EQ(frame.At(20, 240), app.renderer().barColor());
    EXPECT_EQ(frame.At(590, 240), app.renderer().barColor());

    // Closing the window is a quit request; sinks see the events of the frame before it.
    EventCounter sink;
    app.AddEventSink(sink);
    int quitRequests = 0;
    app.SetQuitRequestHandler([&] {
      ++quitRequests;
      app.world().RequestQuit();
    });
    scene.CreateObject("Closer").AddComponent<FrameScript>(std::vector<int>{2}, [] {
      PushEvent(SDL_USEREVENT);
      PushEvent(SDL_QUIT);
    });
    EXPECT_EQ(app.Run(100), 0);
    EXPECT_EQ(app.framesRun(), 3 + 2);  // the frame after the close never runs
    EXPECT_EQ(quitRequests, 1);
    EXPECT_EQ(sink.quits, 1);
    EXPECT_EQ(sink.userEvents, 1);
    EXPECT_EQ(quitting, 1);  // once for the world's lifetime, however many runs
  }
  // Video is down again: the request is only remembered.
  engine::Screen::SetSleepDisabled(true);
  EXPECT_TRUE(engine::Screen::SleepDisabled());
  engine::Screen::SetSleepDisabled(false);
  EXPECT_FALSE(engine::Screen::SleepDisabled());
  ::unsetenv("SDL_VIDEODRIVER");
}

void PushKey(Uint32 type, SDL_Scancode scancode) {
  SDL_Event event{};
  event.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = scancode;
  SDL_PushEvent(&event);
}

void PushMouseButton(Uint32 type, int x, int y) {
  SDL_Event event{};
  event.type = type;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = x;
  event.button.y = y;
  SDL_PushEvent(&event);
}

// Watching a replay, the window's keys and clicks no longer reach the world: Space pauses and
// resumes, 1, 2 and 4 set the rate, and closing the window still quits. Events pushed during a
// step reach the step after it, also within one frame.
TEST(Application, PlaybackControlsTakeTheWindowsKeysAndClicks) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  {
    ApplicationOptions options;
    options.resizable = false;
    options.frameClock = SteppedClock({1.0 / 60.0});
    Application app(options);
    std::string error;
    ASSERT_TRUE(app.Open(error)) << error;
    World& world = app.world();
    engine::Keyboard& keyboard = *world.GetSubsystem<engine::Keyboard>();
    engine::Touch& touch = *world.GetSubsystem<engine::Touch>();
    int delivered = 0;
    keyboard.delivered().Add([&](const engine::KeyEvent&) { ++delivered; });
    touch.delivered().Add([&](const engine::TouchEvent&) { ++delivered; });
    app.SetPlaybackControls(true);
    EXPECT_TRUE(app.playbackControls());

    // Step 1 presses keypad plus, clicks and asks for 4x; step 3 (the second of frame 2's four)
    // presses Space, so step 4 never runs.
    FrameScript& script = AddScript(app, {1, 3}, [&] {
      if (world.time().frameCount() == 1) {
        PushKey(SDL_KEYDOWN, SDL_SCANCODE_KP_PLUS);
        PushMouseButton(SDL_MOUSEBUTTONDOWN, 100, 100);
        PushKey(SDL_KEYDOWN, SDL_SCANCODE_4);
      } else {
        PushKey(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
      }
    });
    EXPECT_EQ(app.Run(4), 0);
    EXPECT_EQ(world.playbackRate(), 4);
    EXPECT_TRUE(world.playbackPaused());
    EXPECT_EQ(script.updates, 3);
    EXPECT_EQ(delivered, 0);
    EXPECT_FALSE(keyboard.GetKey(engine::Key::KeypadPlus));
    EXPECT_TRUE(touch.fingers().empty());

    // Space again resumes; 2 sets the rate.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_KP_2);
    EXPECT_EQ(app.Run(1), 0);
    EXPECT_FALSE(world.playbackPaused());
    EXPECT_EQ(world.playbackRate(), 2);
    EXPECT_EQ(script.updates, 5);

    // Off again: plain speed, and the window's keys reach the world.
    app.SetPlaybackControls(false);
    EXPECT_EQ(world.playbackRate(), 1);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_KP_PLUS);
    EXPECT_EQ(app.Run(1), 0);
    EXPECT_TRUE(keyboard.GetKeyDown(engine::Key::KeypadPlus));
    EXPECT_EQ(delivered, 1);

    app.SetPlaybackControls(true);
    PushEvent(SDL_QUIT);
    EXPECT_EQ(app.Run(100), 0);
    EXPECT_TRUE(world.quitRequested());
    EXPECT_EQ(script.updates, 6);
  }
  ::unsetenv("SDL_VIDEODRIVER");
}

TEST(Application, OpenReportsWhyThereIsNoWindow) {
  ::setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  {
    Application app;
    std::string error;
    EXPECT_FALSE(app.Open(error));
    EXPECT_FALSE(app.hasWindow());
    EXPECT_NE(error.find("video initialisation failed"), std::string::npos) << error;
    EXPECT_NE(error.find("no-such-driver"), std::string::npos) << error;
    // Running a window that never opened is refused, and the world is never stepped.
    EXPECT_EQ(app.Run(5), 1);
    EXPECT_EQ(app.framesRun(), 0);
  }
  ::unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
