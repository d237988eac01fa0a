#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"

struct SDL_Window;

namespace engine {

class AudioSystem;
class FixedStepper;
class Renderer;
class SdlEventSink;
class SdlKeyboardInput;
class SdlPlaybackKeys;
class SdlTouchInput;

struct ApplicationOptions {
  // No window and no SDL: each frame is the world's stepsPerFrame steps of `frameStep`, as fast
  // as the machine allows (unless `frameClock` is given).
  bool headless = false;
  // The length of every simulation step, in a window as headless.
  float frameStep = 1.0f / 60.0f;
  int windowWidth = 540;
  int windowHeight = 960;
  // Off keeps the window at its opening size (a replay's touches are in pixels of that size).
  bool resizable = true;
  std::string title = "Kelvora";
  // Seconds now, read once a frame to measure the frames' real lengths: the steady clock in a
  // window when empty. Given, it also times a headless run like a window (whole steps as real
  // time comes due, no pacing), with frame lengths of the caller's choosing.
  std::function<double()> frameClock;
};

// The program around the world: it owns the world, opens the window (unless headless), runs
// the frame loop and turns a closed window or Ctrl+C into a quit request.
class Application {
 public:
  explicit Application(ApplicationOptions options = {});
  // The world goes first, so nothing in it outlives the window or SDL.
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  World& world() { return *world_; }
  Renderer& renderer() { return *renderer_; }
  AudioSystem& audio() { return *audio_; }
  const ApplicationOptions& options() const { return options_; }

  // Opens the window and its renderer; headless, there is nothing to open. On failure (no
  // display, no video driver) returns false with the reason in `error`.
  bool Open(std::string& error);
  bool hasWindow() const { return window_ != nullptr; }

  // Runs on a closed window and on SIGINT or SIGTERM, on the main thread between frames.
  // The default asks the world to quit; an empty handler puts the default back.
  void SetQuitRequestHandler(std::function<void()> handler);

  // Sinks see every SDL event of the window, quit included, before the frame that follows.
  void AddEventSink(SdlEventSink& sink);
  void RemoveEventSink(SdlEventSink& sink);

  // While on, the window's touch and key events no longer reach the world's Touch and Keyboard
  // (a replay feeds its own recorded input; the watcher's clicks must not change the match):
  // Space pauses and resumes the world's playback, 1, 2 and 4 set its rate. Closing the window
  // still quits, and other sinks still see everything. Turning it off resumes at rate 1.
  void SetPlaybackControls(bool on);
  bool playbackControls() const { return playbackControls_; }

  // Runs frames until the world has been asked to quit, or `maxFrames` frames ran (negative:
  // no limit), then notifies the world that the application is quitting. Every frame steps the
  // world a whole number of times by `frameStep` and draws the last step; a frame with no step
  // (nothing came due, or the playback is paused) draws the world as it stands. Headless without
  // a frame clock, a frame is stepsPerFrame x playbackRate steps. Otherwise the frames' real
  // lengths are banked and each whole step's worth runs (see FixedStepper), that many times
  // stepsPerFrame x playbackRate; a window pumps its events before each step and paces to the
  // world's target frame rate (0 or less: unpaced).
  // Returns the process exit status: 0, or 1 when a window was expected but never opened.
  int Run(int maxFrames = -1);
  // Frames shown by Run so far (a frame may run several steps, or none).
  int framesRun() const { return framesRun_; }

 private:
  void RequestQuitFromPlatform();
  void TakeTerminationSignal();
  void PumpEvents();
  void CloseWindow();
  int StepsDue(FixedStepper& stepper, double& previousFrame);

  ApplicationOptions options_;
  std::unique_ptr<World> world_;
  Renderer* renderer_ = nullptr;
  AudioSystem* audio_ = nullptr;
  std::unique_ptr<SdlTouchInput> touchInput_;
  std::unique_ptr<SdlKeyboardInput> keyboardInput_;
  std::unique_ptr<SdlPlaybackKeys> playbackKeys_;
  std::function<void()> quitHandler_;
  std::vector<SdlEventSink*> eventSinks_;
  SDL_Window* window_ = nullptr;
  bool sdlStarted_ = false;
  bool playbackControls_ = false;
  int framesRun_ = 0;
};

}  // namespace engine
