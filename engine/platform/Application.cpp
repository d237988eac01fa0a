#include "engine/platform/Application.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <string_view>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Touch.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SdlEventSink.h"
#include "engine/platform/SdlKeyboardInput.h"
#include "engine/platform/SdlPlaybackKeys.h"
#include "engine/platform/SdlRenderBackend.h"
#include "engine/platform/SdlTouchInput.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlasBuilder.h"
#include "engine/storage/ContentFiles.h"
#include "engine/time/FixedStepper.h"
#include "engine/ui/UiRaycaster.h"

namespace engine {
namespace {

constexpr int kMinimumWindowWidth = 270;
constexpr int kMinimumWindowHeight = 480;

using Clock = std::chrono::steady_clock;

// SDL falls back to these when no display answers; a window there would run unseen.
bool DriverWithoutDisplay(std::string_view driver) {
  return driver == "offscreen" || driver == "dummy";
}

// Chosen on purpose (tests, screenshots without an X server) through SDL's own setting.
bool DriverRequested(std::string_view driver) {
  const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (hint == nullptr) return false;
  std::string_view requested = hint;  // one driver, or a comma-separated list of them
  while (!requested.empty()) {
    const std::size_t comma = requested.find(',');
    if (requested.substr(0, comma) == driver) return true;
    if (comma == std::string_view::npos) break;
    requested.remove_prefix(comma + 1);
  }
  return false;
}

volatile std::sig_atomic_t pendingSignal = 0;

void OnTerminationSignal(int signal) {
  if (pendingSignal != 0) {
    // The loop never picked up the previous one, so it is stuck: let this one end the process.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return;
  }
  pendingSignal = signal;
}

// Routes SIGINT and SIGTERM to the frame loop for the length of a run, then puts back whatever
// handled them before. SDL's own handlers are switched off, so both modes take this path.
class TerminationSignals {
 public:
  TerminationSignals() {
    pendingSignal = 0;
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previousInterrupt_);
    sigaction(SIGTERM, &action, &previousTerminate_);
  }
  ~TerminationSignals() {
    sigaction(SIGINT, &previousInterrupt_, nullptr);
    sigaction(SIGTERM, &previousTerminate_, nullptr);
  }
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

 private:
  struct sigaction previousInterrupt_ {};
  struct sigaction previousTerminate_ {};
};

double SteadySeconds() {
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// Sleeps until the next frame is due. A loop that fell behind starts afresh rather than
// rushing frames to catch up.
void PaceFrame(Clock::time_point& deadline, int framesPerSecond) {
  const Clock::time_point now = Clock::now();
  if (framesPerSecond <= 0) {
    deadline = now;
    return;
  }
  deadline +=
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
  if (deadline <= now) {
    deadline = now;
    return;
  }
  std::this_thread::sleep_until(deadline);
}

}  // namespace

Application::Application(ApplicationOptions options)
    : options_(std::move(options)), world_(std::make_unique<World>()) {
  // Present from the start so scenes built before Open register their elements; a window
  // swaps in its own backend.
  renderer_ = &world_->AddSubsystem<Renderer>(
      std::make_unique<HeadlessRenderBackend>(PixelSize{options_.windowWidth, options_.windowHeight}));
  // Nothing looks at a headless run's frames.
  renderer_->SetDrawing(!options_.headless);
  BuildSpriteAtlas(*renderer_, ContentRoot() / "sprites.json");
  // Input comes first in the frame; interface layers register with the raycaster when enabled,
  // so both exist before any scene is built.
  Touch& touch = world_->AddSubsystem<Touch>();
  Keyboard& keyboard = world_->AddSubsystem<Keyboard>();
  world_->AddSubsystem<UiRaycaster>();
  touchInput_ = std::make_unique<SdlTouchInput>(touch, *renderer_);
  AddEventSink(*touchInput_);
  keyboardInput_ = std::make_unique<SdlKeyboardInput>(keyboard);
  AddEventSink(*keyboardInput_);
  playbackKeys_ = std::make_unique<SdlPlaybackKeys>(*world_);
  world_->AddSubsystem<PhysicsWorld>();
  // Silent until a window opens the device, so headless runs never touch one.
  audio_ = &world_->AddSubsystem<AudioSystem>();
  SetQuitRequestHandler(nullptr);
}

Application::~Application() {
  world_.reset();
  CloseWindow();
}

bool Application::Open(std::string& error) {
  if (options_.headless || window_ != nullptr) return true;

  SDL_SetMainReady();
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  // Sprites and text are drawn scaled from canvas resolution; filter them smoothly.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = fmt::format("video initialisation failed: {}", SDL_GetError());
    SDL_Quit();
    return false;
  }
  sdlStarted_ = true;
  if (std::string driver = SDL_GetCurrentVideoDriver();
      DriverWithoutDisplay(driver) && !DriverRequested(driver)) {
    error = fmt::format("no display found; SDL fell back to its {} video driver", driver);
    CloseWindow();
    return false;
  }

  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options_.windowWidth, options_.windowHeight,
                             (options_.resizable ? SDL_WINDOW_RESIZABLE : 0) | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) {
    error = fmt::format("window creation failed: {}", SDL_GetError());
    CloseWindow();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, kMinimumWindowWidth, kMinimumWindowHeight);

  // Pacing is ours (target frame rate), so vsync stays off.
  SDL_Renderer* renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (renderer == nullptr) {
    Log::Warning("No accelerated renderer ({}); drawing in software", SDL_GetError());
    renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer == nullptr) {
    error = fmt::format("renderer creation failed: {}", SDL_GetError());
    CloseWindow();
    return false;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  Log::Info("Window {}x{} on {} ({} renderer)", options_.windowWidth, options_.windowHeight,
            SDL_GetCurrentVideoDriver(), info.name);

  renderer_->SetBackend(std::make_unique<SdlRenderBackend>(renderer));
  Screen::ApplyToDisplay();
  audio_->OpenDevice();
  return true;
}

void Application::CloseWindow() {
  if (window_ != nullptr) {
    // The renderer belongs to the window; drop it first if the world still holds it.
    if (world_) {
      renderer_->SetBackend(
          std::make_unique<HeadlessRenderBackend>(PixelSize{options_.windowWidth, options_.windowHeight}));
    }
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (sdlStarted_) {
    SDL_Quit();
    sdlStarted_ = false;
  }
}

void Application::SetQuitRequestHandler(std::function<void()> handler) {
  if (!handler) handler = [this] { world_->RequestQuit(); };
  quitHandler_ = std::move(handler);
}

void Application::AddEventSink(SdlEventSink& sink) {
  if (std::find(eventSinks_.begin(), eventSinks_.end(), &sink) == eventSinks_.end())
    eventSinks_.push_back(&sink);
}

void Application::RemoveEventSink(SdlEventSink& sink) {
  std::erase(eventSinks_, &sink);
}

void Application::SetPlaybackControls(bool on) {
  if (on == playbackControls_) return;
  playbackControls_ = on;
  if (on) {
    RemoveEventSink(*touchInput_);
    RemoveEventSink(*keyboardInput_);
    AddEventSink(*playbackKeys_);
    return;
  }
  RemoveEventSink(*playbackKeys_);
  // Back in front, where the input was before the game's own sinks.
  eventSinks_.insert(eventSinks_.begin(), {touchInput_.get(), keyboardInput_.get()});
  world_->SetPlaybackPaused(false);
  world_->SetPlaybackRate(1);
}

void Application::RequestQuitFromPlatform() {
  quitHandler_();
}

void Application::TakeTerminationSignal() {
  if (pendingSignal == 0) return;
  pendingSignal = 0;
  RequestQuitFromPlatform();
}

void Application::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_QUIT) RequestQuitFromPlatform();
    // A sink may remove itself while it handles an event.
    const std::vector<SdlEventSink*> sinks = eventSinks_;
    for (SdlEventSink* sink : sinks) {
      if (std::find(eventSinks_.begin(), eventSinks_.end(), sink) != eventSinks_.end())
        sink->OnSdlEvent(event);
    }
  }
}

int Application::StepsDue(FixedStepper& stepper, double& previousFrame) {
  World& world = *world_;
  const int speed = world.stepsPerFrame() * world.playbackRate();
  if (options_.headless && !options_.frameClock) return world.playbackPaused() ? 0 : speed;
  const double now = options_.frameClock ? options_.frameClock() : SteadySeconds();
  const double elapsed = now - previousFrame;
  previousFrame = now;
  // Time spent paused is not owed afterwards.
  if (world.playbackPaused()) {
    stepper.Reset();
    return 0;
  }
  return stepper.Advance(elapsed, speed);
}

int Application::Run(int maxFrames) {
  const bool windowed = !options_.headless;
  if (windowed && window_ == nullptr) {
    Log::Error("Application cannot run: its window is not open");
    return 1;
  }

  TerminationSignals signals;
  World& world = *world_;
  // A faster game is more whole steps of the same length, not longer ones, so it plays out the
  // same at any speed and any frame rate.
  FixedStepper stepper(options_.frameStep);
  double previousFrame = options_.frameClock ? options_.frameClock() : SteadySeconds();
  const bool paced = windowed && !options_.frameClock;
  Clock::time_point deadline = Clock::now();
  int frames = 0;
  while (!world.quitRequested() && (maxFrames < 0 || frames < maxFrames)) {
    TakeTerminationSignal();
    if (windowed) PumpEvents();
    if (world.quitRequested()) break;

    const int steps = StepsDue(stepper, previousFrame);
    bool drawn = false;
    for (int i = 0; i < steps; ++i) {
      // Input is sampled per step: what arrived meanwhile goes to the step that follows.
      if (windowed && i > 0) PumpEvents();
      if (world.quitRequested() || world.playbackPaused()) break;
      const bool last = i + 1 == steps;
      world.Step(options_.frameStep, last);
      drawn = last;
    }
    if (!drawn && !world.quitRequested()) world.Redraw();
    ++frames;
    ++framesRun_;
    // A signal raised during the frame still counts if this was the last one.
    TakeTerminationSignal();
    if (paced && !world.quitRequested()) PaceFrame(deadline, world.targetFrameRate());
  }
  world.NotifyApplicationQuitting();
  return 0;
}

}  // namespace engine
