#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"

struct SDL_Window;

namespace engine {

class AudioSystem;
class Renderer;
class SdlEventSink;
class SdlKeyboardInput;
class SdlTouchInput;

struct ApplicationOptions {
  // No window and no SDL: the world is stepped with `frameStep` as fast as the machine allows.
  bool headless = false;
  float frameStep = 1.0f / 60.0f;
  int windowWidth = 540;
  int windowHeight = 960;
  std::string title = "Kelvora";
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

  // Steps frames until the world has been asked to quit, or `maxFrames` frames ran (negative:
  // no limit), then notifies the world that the application is quitting. A window measures
  // real frame times and paces to the world's target frame rate (0 or less: unpaced).
  // Returns the process exit status: 0, or 1 when a window was expected but never opened.
  int Run(int maxFrames = -1);
  // Frames stepped by Run so far.
  int framesRun() const { return framesRun_; }

 private:
  void RequestQuitFromPlatform();
  void TakeTerminationSignal();
  void PumpEvents();
  void CloseWindow();

  ApplicationOptions options_;
  std::unique_ptr<World> world_;
  Renderer* renderer_ = nullptr;
  AudioSystem* audio_ = nullptr;
  std::unique_ptr<SdlTouchInput> touchInput_;
  std::unique_ptr<SdlKeyboardInput> keyboardInput_;
  std::function<void()> quitHandler_;
  std::vector<SdlEventSink*> eventSinks_;
  SDL_Window* window_ = nullptr;
  bool sdlStarted_ = false;
  int framesRun_ = 0;
};

}  // namespace engine
