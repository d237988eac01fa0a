#include "game/shell/GameInitManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/storage/SettingsStore.h"
#include "game/core/EventController.h"
#include "game/core/SOReferenceProvider.h"
#include "game/core/SharedTypes.h"
#include "game/meta/CurrencyManager.h"
#include "game/save/JsonDataService.h"
#include "game/save/PlayerDataService.h"
#include "game/save/ScriptableSaveService.h"
#include "game/save/UserDataManager.h"
#include "game/shell/DeckSeeding.h"
#include "game/shell/MenuSceneLoader.h"
#include "game/shell/UIFTUEController.h"

namespace Kelvora::Pelliq {
namespace {

// Position 0 of the loaded scenes is the init scene; the content scene on screen comes next.
constexpr int kContentScenePosition = 1;

// Where the bar stops while a step is still running.
constexpr float kBarCeilingWhileActive = 0.999f;

// Equal within a relative tolerance of 1e-6, and never closer than eight of the smallest floats.
bool Approximately(float a, float b) {
  const float tolerance =
      std::max(1e-6f * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::denorm_min() * 8.0f);
  return std::abs(b - a) < tolerance;
}

// A step that belongs to a scene object rather than to the queue. Should the object be gone by the
// time the step comes up, the step is passed over with an error instead of stopping the load.
class SceneObjectStep final : public ILoadingEvent {
 public:
  SceneObjectStep(ILoadingEvent& step, engine::Object* owner) : step_(step), owner_(owner) {}

  void StartProcess(std::function<void()> CompleteCallback) override {
    if (ILoadingEvent* step = get()) {
      step->StartProcess(std::move(CompleteCallback));
      return;
    }
    engine::Log::Error("A loading step's object was destroyed before the step could run; skipping it");
    if (CompleteCallback) CompleteCallback();
  }
  void OnProcessComplete() override {
    if (ILoadingEvent* step = get()) step->OnProcessComplete();
  }
  float Progress() override {
    ILoadingEvent* step = get();
    return step != nullptr ? step->Progress() : 1.0f;
  }

 private:
  ILoadingEvent* get() const { return owner_ ? &step_ : nullptr; }

  ILoadingEvent& step_;
  engine::Ref<engine::Object> owner_;
};

}  // namespace

void GameInitManager::AddToLoadingQueue(std::shared_ptr<ILoadingEvent> step) {
  if (step) loadingEvents_.push_back(std::move(step));
}

void GameInitManager::AddToLoadingQueue(ILoadingEvent& step) {
  auto* owner = dynamic_cast<engine::Object*>(&step);
  if (owner == nullptr) {
    engine::Log::Error("GameInitManager: a step passed by reference must belong to a scene object");
    return;
  }
  loadingEvents_.push_back(std::make_shared<SceneObjectStep>(step, owner));
}

void GameInitManager::Awake() {
  world().SetTargetFrameRate(kTargetFrameRate);
  quitting_ = world().applicationQuitting().Connect(
      [] { EventController::TriggerEvent(EventID::EVENT_APPLICATION_QUIT, std::any()); });
}

void GameInitManager::Start() {
  InstallSaveServices();
  sceneRequests_ = EventSubscription(EventID::EVENT_LOAD_SCENE_REQUEST,
                                     Callback::Bind(this, &GameInitManager::LoadSceneRequested));
  BuildBootQueue();
  loading_ = true;
  PlayClosing([this] {
    BeginLoad(static_cast<float>(loadingEvents_.size()));
    RunNextStep();
  });
}

void GameInitManager::InstallSaveServices() {
  // The services take their keys from the stored settings (making them on first use) when they
  // are made, and keep no hold on the settings afterwards.
  engine::SettingsStore settings;
  SaveSystem::UserDataManager::GetInstance().RegisterService(
      std::make_unique<SaveSystem::JsonDataService>(settings),
      std::make_unique<SaveSystem::ScriptableSaveService>(settings));
}

void GameInitManager::BuildBootQueue() {
  // The player record comes first: everything after it reads the record.
  AddToLoadingQueue(std::make_shared<PlayerDataService>());
  // The balances come from the record and must be there before the menu shows them.
  if (CurrencyManager* currencies = CurrencyManager::Instance()) {
    AddToLoadingQueue(*currencies);
  } else {
    engine::Log::Error("GameInitManager: no CurrencyManager is loaded; its boot step is left out");
  }
  AddToLoadingQueue(std::make_shared<MenuSceneLoader>(
      world().scenes(), static_cast<int>(ESceneIndex::EMainMenu), true, engine::LoadSceneMode::Additive));
  if (Helper::SOReferenceProvider* registry = Helper::SOReferenceProvider::Instance()) {
    // With the deck's seeding, which reads the catalogue the registry prepares.
    AddToLoadingQueue(std::make_shared<DeckSeeding>(*registry));
  } else {
    engine::Log::Error("GameInitManager: no SOReferenceProvider is loaded; its boot step is left out");
  }
  // The tutorial learns which screens the record says were seen.
  if (Shell::UIFTUEController* tutorial = Shell::UIFTUEController::Instance()) {
    AddToLoadingQueue(*tutorial);
  } else {
    engine::Log::Error("GameInitManager: no UIFTUEController is loaded; its boot step is left out");
  }
}

void GameInitManager::PlayClosing(std::function<void()> callback) {
  const engine::Ref<GameInitManager> self(this);
  auto guarded = [self, callback = std::move(callback)] {
    if (self) callback();
  };
  if (LoadingSceneUIManager* screen = loadingSceneUIManager.get()) {
    screen->PlayClosing(std::move(guarded));
    return;
  }
  engine::Log::Error("GameInitManager: no loading screen is assigned; loading without cover");
  guarded();
}

void GameInitManager::BeginLoad(float totalProgress) {
  totalProgress_ = totalProgress;
  progress_ = 0.0f;
  completedSteps_ = 0;
}

void GameInitManager::StartStep(std::shared_ptr<ILoadingEvent> step) {
  // Held here as well: a step that completes inside StartProcess is replaced as the active one
  // before StartProcess returns.
  activeEvent_ = step;
  ILoadingEvent* started = step.get();
  step->StartProcess([self = engine::Ref<GameInitManager>(this), started] {
    // Only the active step moves the queue on, and only once.
    if (self && self->activeEvent_.get() == started) self->OnLoadingEventComplete();
  });
}

void GameInitManager::RunNextStep() {
  if (!loadingEvents_.empty()) {
    std::shared_ptr<ILoadingEvent> next = std::move(loadingEvents_.front());
    loadingEvents_.pop_front();
    StartStep(std::move(next));
    return;
  }
  activeEvent_.reset();
  progress_ = totalProgress_;
  loading_ = false;
  if (LoadingSceneUIManager* screen = loadingSceneUIManager.get()) screen->PlayOpening();
}

void GameInitManager::OnLoadingEventComplete() {
  ++completedSteps_;
  RunNextStep();
}

float GameInitManager::BarValue(float activeStepProgress) const {
  if (totalProgress_ <= 0.0f) return 0.0f;
  if (!activeEvent_) return progress_ / totalProgress_;
  const float done = static_cast<float>(completedSteps_) + std::clamp(activeStepProgress, 0.0f, 1.0f);
  return std::min(done / totalProgress_, kBarCeilingWhileActive);
}

void GameInitManager::Update() {
  float stepProgress = 0.0f;
  if (const std::shared_ptr<ILoadingEvent> step = activeEvent_) {
    // This poll is what lets a scene load notice that it is ready.
    const float polled = step->Progress();
    // If the poll completed the step, the next one has not been polled yet.
    if (activeEvent_ == step) stepProgress = polled;
  }
  const float value = BarValue(stepProgress);
  if (LoadingSceneUIManager* screen = loadingSceneUIManager.get()) screen->UpdateProgress(value);

  // Once the bar reads 1 the update runs one more frame, then rests until the next request.
  if (!Approximately(value, 1.0f)) return;
  if (frameSkipFlagPostLoad_) SetEnabled(false);
  frameSkipFlagPostLoad_ = true;
}

void GameInitManager::LoadSceneRequested(const std::any& arg) {
  const auto* requested = std::any_cast<ESceneIndex>(&arg);
  if (requested == nullptr) return;
  const int sceneIndex = static_cast<int>(*requested);
  if (loading_) {
    engine::Log::Warning("Scene {} was requested while another load is under way; ignoring it", sceneIndex);
    return;
  }
  loading_ = true;
  frameSkipFlagPostLoad_ = false;

  if (std::shared_ptr<engine::AsyncOperation> unload =
          world().scenes().UnloadSceneAsync(kContentScenePosition)) {
    unload->OnCompleted([loader = indeterminateLoader, operation = std::weak_ptr(unload)] {
      const std::shared_ptr<engine::AsyncOperation> done = operation.lock();
      if (done && done->isDone() && loader) loader->SetActive(false);
    });
  }

  // The new scene starts loading only once the screen is covered.
  PlayClosing([this, sceneIndex] {
    SetEnabled(true);
    BeginLoad(1.0f);
    loadingEvents_.clear();
    StartStep(std::make_shared<MenuSceneLoader>(world().scenes(), sceneIndex, true,
                                                engine::LoadSceneMode::Additive));
  });
}

}  // namespace Kelvora::Pelliq
